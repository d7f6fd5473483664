/*
 * Applies key codes one at a time to a FormState, without drawing or reading input itself.
 * FormHandleKey deals with the keys that change field or end the form, passes character codes to
 * Type and leaves the rest to HandleFieldKey. Later moves between fields go through Enter, and the
 * check hooks run only from GoTo and Complete. The state must come from BeginForm with the same
 * Form, because both field lists are read by one index.
 */
#include "host/ascii_text.h"
#include "screen/form.h"
#include "screen/form_field_edit.h"
#include "screen/form_picture.h"
#include "screen/keyboard.h"

namespace dvbullet {

namespace {

FieldState& Current(FormState& state) { return state.fields[state.current]; }

int Width(const Form& form, const FormState& state) { return form.fields[state.current].width; }

// The hook is tested first because calling an empty std::function throws.
bool Refuses(const FormField& field, const FieldState& fieldState) {
    return field.check && field.check(fieldState.text) != 0;
}

void Enter(FormState& state, std::size_t index) {
    state.current = index;
    state.cursor = 0;
    state.insert = false;
}

// Going to another field first asks the hook of an edited field it leaves.
void GoTo(const Form& form, FormState& state, std::size_t index) {
    // Going to the field already current, as Ctrl+Home does on the first one, asks no hook but
    // still resets the cursor and insert mode.
    if (index != state.current) {
        const FieldState& leaving = Current(state);
        // A refusal leaves field, cursor and mode as they were. Acceptance does not clear the
        // edited flag, so the hook is asked again at the next leaving.
        if (leaving.edited && Refuses(form.fields[state.current], leaving)) return;
    }
    Enter(state, index);
}

void Complete(const Form& form, FormState& state) {
    // Unedited fields are asked too, since their starting texts have passed no hook yet. The first
    // refusal ends the loop.
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
        if (Refuses(form.fields[i], state.fields[i])) {
            // When the current field itself refuses, its cursor and insert mode are kept.
            if (i != state.current) Enter(state, i);
            return;
        }
    }
    state.outcome = FormOutcome::Completed;
}

void Abandon(FormState& state) {
    for (FieldState& field : state.fields) {
        field.text = field.original;
        field.edited = false;
    }
    state.outcome = FormOutcome::Abandoned;
}

void Next(const Form& form, FormState& state) {
    if (state.current + 1 == state.fields.size()) {
        Complete(form, state);
    } else {
        GoTo(form, state, state.current + 1);
    }
}

void Previous(const Form& form, FormState& state) {
    if (state.current == 0) {
        Complete(form, state);
    } else {
        GoTo(form, state, state.current - 1);
    }
}

void Restore(FormState& state) {
    FieldState& field = Current(state);
    field.text = field.original;
    field.edited = false;
    state.cursor = 0;
}

void BlankToEndOfForm(FormState& state) {
    FieldState& current = Current(state);
    // BlankFrom is true only for a real change, so fields that were already blank are not marked
    // as edited.
    if (BlankFrom(current.text, state.cursor)) current.edited = true;
    for (std::size_t i = state.current + 1; i < state.fields.size(); ++i) {
        FieldState& field = state.fields[i];
        if (BlankFrom(field.text, 0)) field.edited = true;
    }
}

// A picture shorter than its field takes nothing past its end.
char FormatAt(const FormField& field, int position) {
    // The '\0' given past the picture's end matches no format, so PictureAccepts refuses the key.
    auto index = static_cast<std::size_t>(position);
    return index < field.picture.size() ? field.picture[index] : '\0';
}

bool IsCharacterKey(int key) { return key >= 0x20 && key <= 0xFF && key != 0x7F; }

void Type(const Form& form, FormState& state, int key) {
    const FormField& field = form.fields[state.current];
    // Both conversions come before the test, so the character tested is the one stored: a slash in
    // a file name field becomes a backslash and passes, while the slash itself would be refused.
    if (field.upperCase) key = AsciiUpper(key);
    const char format = FormatAt(field, state.cursor);
    key = PictureTranslates(format, key);
    if (!PictureAccepts(format, key)) return;
    FieldState& current = Current(state);
    auto ch = static_cast<char>(key);
    if (state.insert) {
        if (!InsertAt(current.text, state.cursor, ch)) return;
    } else {
        current.text[static_cast<std::size_t>(state.cursor)] = ch;
    }
    current.edited = true;
    // In a field of width 8, a character stored at position 7 acts as Enter, which completes the
    // form from the last field. If a hook keeps the operator here, the cursor stays on 7.
    if (state.cursor + 1 == field.width) {
        Next(form, state);
    } else {
        ++state.cursor;
    }
}

// Only ever sets the flag, so a key that changes nothing does not hide an earlier edit.
void Edit(FieldState& field, bool changed) {
    if (changed) field.edited = true;
}

// The keys that move or edit inside the current field; others are ignored.
void HandleFieldKey(const Form& form, FormState& state, int key) {
    FieldState& field = Current(state);
    int& cursor = state.cursor;
    const int last = Width(form, state) - 1;
    switch (key) {
        case KeyLeft: cursor = cursor > 0 ? cursor - 1 : 0; return;
        case KeyRight: cursor = cursor < last ? cursor + 1 : last; return;
        case KeyHome: cursor = 0; return;
        case KeyEnd: cursor = FieldEndPosition(field.text); return;
        case KeyCtrlLeft: cursor = PreviousWordStart(field.text, cursor); return;
        case KeyCtrlRight: {
            int next = NextWordStart(field.text, cursor);
            // NextWordStart gives the width when no word follows. With "ab cd" in 8 positions and
            // the cursor on 3 it gives 8, past the last position 7, so the cursor goes to 5, just
            // after the text. The next test keeps it from ever moving left.
            if (next > last) next = FieldEndPosition(field.text);
            if (next > cursor) cursor = next;
            return;
        }
        case KeyBackspace:
            if (cursor > 0) {
                --cursor;
                Edit(field, DeleteSpan(field.text, cursor, cursor + 1));
            }
            return;
        case KeyDel: Edit(field, DeleteSpan(field.text, cursor, cursor + 1)); return;
        case KeyCtrlBackspace: {
            int start = PreviousWordStart(field.text, cursor);
            Edit(field, DeleteSpan(field.text, start, cursor));
            cursor = start;
            return;
        }
        case KeyCtrlT: Edit(field, DeleteSpan(field.text, cursor, NextWordStart(field.text, cursor))); return;
        case KeyCtrlU: Edit(field, BlankFrom(field.text, cursor)); return;
        case KeyIns: state.insert = !state.insert; return;
        default: return;
    }
}

}  // namespace

FormState BeginForm(const Form& form, const std::vector<std::string>& texts) {
    FormState state;
    bool startFound = false;
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
        FieldState field;
        field.original = i < texts.size() ? texts[i] : std::string();
        // The original is padded before it is copied, so Restore and Abandon also put back a
        // full-width text.
        PadToWidth(field.original, form.fields[i].width);
        field.text = field.original;
        state.fields.push_back(field);
        // With duplicate ids the first match wins.
        if (!startFound && form.fields[i].id == form.startId) {
            state.current = i;
            startFound = true;
        }
    }
    if (state.fields.empty()) state.outcome = FormOutcome::Completed;
    return state;
}

void FormHandleKey(const Form& form, FormState& state, int key) {
    // This also covers a form without fields, where the index for Ctrl+End would wrap below zero.
    if (state.outcome != FormOutcome::Running) return;
    switch (key) {
        case KeyEnter:
        case KeyTab:
        case KeyDown: Next(form, state); break;
        case KeyShiftTab:
        case KeyUp: Previous(form, state); break;
        case KeyCtrlHome: GoTo(form, state, 0); break;
        case KeyCtrlEnd: GoTo(form, state, state.fields.size() - 1); break;
        case KeyCtrlEnter: Complete(form, state); break;
        case KeyEsc: Abandon(state); break;
        case KeyCtrlR: Restore(state); break;
        case KeyCtrlY: BlankToEndOfForm(state); break;
        default:
            if (IsCharacterKey(key)) {
                Type(form, state, key);
            } else {
                HandleFieldKey(form, state, key);
            }
    }
}

}  // namespace dvbullet
