/*
 * Keeps the value between 0 and 2; a click, or a space the KeyPress handlers leave, turns 1 into 0
 * and 0 or 2 into 1.
 */
#include "platform/controls/check_box.h"

#include "platform/failure.h"

namespace wb {

void CheckBox::setValue(int v) {
    if (v < 0 || v > 2) throw RuntimeError(kInvalidPropertyValue, "Invalid property value");
    value_ = v;
    changed();
}

void CheckBox::userClick() {
    setValue(value_ == 1 ? 0 : 1);
    Control::userClick();
}

void CheckBox::userKeyPress(int keyAscii) {
    if (raiseKeyPress(keyAscii) == ' ') userClick();
}

}  // namespace wb
