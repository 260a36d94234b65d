/*
 * Defines the global main form pointer, null at program start.
 */
#include "engine/main_form_base.h"

TMainFormBase* MainForm = nullptr;
