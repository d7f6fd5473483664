/*
 * Draws a form state in the active window and drives it from the keyboard. RunForm draws once
 * before the first key and again after each one, so the ended form is also shown.
 */
#include "screen/form_view.h"

#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace dvbullet {

void DrawForm(const Form& form, const FormState& state) {
    bool running = state.outcome == FormOutcome::Running;
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
        const FormField& field = form.fields[i];
        int attr = running && i == state.current ? form.currentAttr : form.fieldAttr;
        WinPrintf(field.row, field.column, attr, "%s", state.fields[i].text.c_str());
    }
    // The current index is used only while running, as a form without fields has nothing to index.
    if (running) {
        const FormField& current = form.fields[state.current];
        WinGotoXY(current.row, current.column + state.cursor);
    }
    // Insert mode is seen by the cursor's shape, as on the PC.
    Screen().cursorShape = running && state.insert ? CursorShape::Block : CursorShape::Usual;
    PresentScreen();
}

FormState RunForm(const Form& form, const std::vector<std::string>& texts) {
    FormState state = BeginForm(form, texts);
    DrawForm(form, state);
    while (state.outcome == FormOutcome::Running) {
        int key = KeyGet();
        // Passed on as it is, KeyNone would be ignored and the loop would never end.
        FormHandleKey(form, state, key == KeyNone ? KeyEsc : key);
        DrawForm(form, state);
    }
    return state;
}

}  // namespace dvbullet
