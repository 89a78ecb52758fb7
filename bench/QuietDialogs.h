#pragma once
// The dialogs of a benchmark's forms: every message answered with its first
// button, a modal form shown and left.
#include "forms/Application.h"
#include "forms/Form.h"

#include <string>

namespace bench {

class QuietDialogs : public forms::DialogService {
public:
    int MsgBox(const std::string &, int style, const std::string &) override { return forms::AnswersOf(style).front(); }
    void ShowModal(forms::Form &) override {}
};

// The same, a modal form hidden again, as its OK or Cancel leaves it.
class HidingDialogs : public QuietDialogs {
public:
    void ShowModal(forms::Form &form) override { form.Hide(); }
};

} // namespace bench
