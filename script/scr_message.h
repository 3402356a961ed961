#pragma once
// Script errors: modal boxes on the main window (g_hWnd), OK button, no icon. Texts and captions
// are CP932; the script goes on after every one of them.
void ScrMessage(const char* caption, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A text shown as it is (the statement reader shows statements with the error as the caption).
void ScrShowText(const char* text, const char* caption);

// Captions of the interpreter.
#define kScrCapDebug "デバッグ"
#define kScrCapError "エラー"
