// The settings screen's live volume preview, heard while a thumb is dragged.
#include "engine/main_form_base.h"
#include "engine/sound_front_end.h"
#include "frontend/config_mode.h"
#include "platform/audio_device.h"

namespace {
void PreviewOggChannel(TOVPlayer& player, int channel, int32_t value) {
    TOggData* data = player.Channels(channel);
    if (!data) return;
    const double gain = TSoundFrontEnd::OggGain(value);
    // A channel turned all the way down has stopped; it starts again, looped, at the new volume.
    if (data->GetVolume() == 0)
        player.SetChannel(channel, true, gain);
    else
        data->SetVolumeImmediate(gain);
}
} // namespace

void PreviewVolume(int32_t Slider, int32_t Value) {
    if (!MainForm || !MainForm->Sound || MainForm->Sound->NoSound) return;
    TSoundFrontEnd& sound = *MainForm->Sound;
    if (Slider == 0 || Slider == 1) {
        if (TOVPlayer* player = sound.OVPlayer())
            PreviewOggChannel(*player, Slider == 0 ? TSoundFrontEnd::kLoop : TSoundFrontEnd::kMusic,
                              Value);
    } else if (Slider == 2) {
        platform::AudioDevice* device = sound.DDSD1();
        if (!device) return;
        // The attenuation alone never reaches silence; a volume of 0 stops the effect instead.
        if (Value <= 0)
            device->Stop(TSoundFrontEnd::kEffectChannel);
        else
            device->SetVolume(TSoundFrontEnd::kEffectChannel,
                              TSoundFrontEnd::SEChannelVolume(Value));
    }
}
