#pragma once
// The common base of everything that is passed as an event's Sender (forms, modes, sprites).

class TObject {
  public:
    virtual ~TObject() = default;
};
