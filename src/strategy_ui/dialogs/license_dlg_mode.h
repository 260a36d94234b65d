#pragma once
// The weapon offer over the story: a notice first, then the weapon types of OfferList with their
// values and the price their designers ask. One purchase moves the price from the player's
// faction to the designer's and adds the type to the player's products; buying or closing ends
// the dialog, and the story goes on (result 1 either way).
#include "strategy_ui/widgets/dialog_frame.h"
#include "strategy_ui/widgets/scroll_list.h"

#include <cstdint>

class TCamp;
class TSLGMode;

class TLicenseDlgMode : public TDialogFrame {
  public:
    // Over Owner (the story's mode), with the strategy mode whose world is traded in.
    TLicenseDlgMode(TMode& Owner, TSLGMode& Slg);

    // The list moves by its buttons and slider only.
    void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) override;
    void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                        bool& Handled) override;

    void NoticeOkClick();
    void BuyClick();
    void CloseClick();
    // A release over the list at the pointer's screen Y picks the offer drawn there.
    void ListMouseDown(int32_t Y);

    // The arms index of OfferList entry i, -1 for a name that matches no weapon type.
    int32_t OfferedArms(int32_t Entry) const;
    // What the designer asks for the type now.
    int32_t Price(int32_t Arms) const;

    TScrollList Scroll{kVisibleRows};
    // The arms index picked, -1 while none is.
    int32_t Choice = -1;
    TModeSprite* Notice = nullptr;
    TButtonSprite* NoticeOk = nullptr;
    TModeSprite* ListPanel = nullptr;
    TButtonSprite* BuyButton = nullptr;
    TButtonSprite* CloseButton = nullptr;

    static constexpr int32_t kVisibleRows = 9;
    static constexpr int32_t kRowHeight = 24;

  protected:
    void Open() override;

  private:
    void BuildNotice();
    void BuildList();
    void DrawList();
    void DrawRow(TABitmap& Panel, int32_t Row, int32_t Arms);
    TCamp* Designer(int32_t Arms) const;
    TCamp* Player() const;
    TSLGMode& slg_;
};
