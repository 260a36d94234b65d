#pragma once
// A screen that writes its result into its parent on its first Tick and closes: it stands in
// for a screen a test opens only to see what its opener does with the result.
#include "engine/mode.h"

#include <cstdint>
#include <string>
#include <utility>

class TReportingMode : public TMode {
  public:
    TReportingMode(TMode* Owner, std::string Name, int32_t Report) : TMode(Owner), report_(Report) {
        ModeName = std::move(Name);
        State = 1;
    }
    void Tick(TObject* /*Sender*/, int32_t /*Lag*/) override {
        if (State == 99) {
            Free();
            return;
        }
        if (ParentMode) ParentMode->Result = report_;
        State = 99;
    }

  private:
    int32_t report_;
};
