// The system sound output: the software mixer driven by SDL's audio callback.
#include "platform/sdl/audio_device.h"
#include "platform/log.h"
#include "platform/soft_audio_device.h"

#include <SDL.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> g_simulateMissing{false};

// SDL calls Callback, which pulls mixed samples through Render. Open can stop halfway, so device_
// and subsystem_ record what was acquired and the destructor releases just that.
class SdlAudioDevice : public SoftAudioDevice {
  public:
    SdlAudioDevice() : SoftAudioDevice(Notify::Thread) {}
    // The order matters: the callback has to end before the notifications are stopped, and the
    // device is closed before its subsystem is shut down.
    ~SdlAudioDevice() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_); // no Render after this returns
        StopNotifications();
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log(std::string("sound: no audio output (") + SDL_GetError() + ")");
            return false;
        }
        // Set before the device is opened, so the destructor balances the initialisation even if
        // that fails.
        subsystem_ = true;
        SDL_AudioSpec want{};
        want.freq = kOutputRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // The final 0 allows no change to the wanted format. SDL converts for the hardware if need
        // be, so Callback can rely on 16-bit stereo at kOutputRate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            Log(std::string("sound: no audio device (") + SDL_GetError() + ")");
            return false;
        }
        // SDL opens a device paused; the callback starts running from here.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

  private:
    static void Callback(void* self, Uint8* stream, int len) {
        // One stereo frame is two 16-bit samples, 4 bytes, so a len of 4096 asks Render for 1024
        // frames.
        static_cast<SdlAudioDevice*>(self)->Render(reinterpret_cast<int16_t*>(stream),
                                                   static_cast<size_t>(len) / 4);
    }

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
};

} // namespace

void SimulateMissingAudioDevice(bool missing) {
    g_simulateMissing = missing;
}

std::unique_ptr<AudioDevice> OpenSystemAudioDevice() {
    if (g_simulateMissing) {
        Log("sound: no audio device (simulated)");
        return nullptr;
    }
    auto device = std::make_unique<SdlAudioDevice>();
    // Dropping the half-opened device runs its destructor, which releases the audio subsystem.
    if (!device->Open()) return nullptr;
    return device;
}

} // namespace platform
