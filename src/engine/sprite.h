#pragma once
// A drawable item of a mode. This is the face the mode stack and the form's input routing need;
// the sprite engine gives it its pictures, drawing and animations.
#include "engine/input_types.h"
#include "engine/object.h"

#include <cstdint>

class TMode;

class TModeSprite : public TObject {
  public:
    ~TModeSprite() override = default;

    TMode* OwnerMode = nullptr;
    int32_t Y = 0;

    virtual void SetY(int32_t y) { Y = y; }
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                           int32_t /*X*/, int32_t /*Y*/) {}
    virtual void MouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                         int32_t /*X*/, int32_t /*Y*/) {}
    virtual void Click() {}
    virtual void RightClick() {}
    virtual void Drop(TObject* /*Sender*/) {}
    // A sprite showing its hover picture goes back to its normal one (a dialog opens over it).
    virtual void ShowNormalIfHover() {}
    // Follows the dragged pointer (the form moves the cursor sprite and raises it to Z 999).
    virtual void DragTo(int32_t /*X*/, int32_t /*Y*/) {}
};
