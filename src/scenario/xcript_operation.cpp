/*
 * Runs a command's handler across frames: a pending Phase survives between calls, a finished one
 * restarts at 0.
 */
#include "scenario/xcript_operation.h"

#include "engine/app_state.h"

void TXcriptOperation::Execute(const XcriptFields& fields) {
    Fields = fields;
    if (Phase == kFinished) Phase = 0;
    if (Handler) Handler(*this, Fields);
}

void TXcriptOperation::Done() {
    Phase = kFinished;
    Step2 = 0;
    IsRestoring = 0;
}
