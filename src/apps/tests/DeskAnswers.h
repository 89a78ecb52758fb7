#pragma once
// The collector's answers in the desk tests: what is said is recorded and
// answered with its first button, the backup offer with No.
#include "core/StartUpScreens.h"

#include "forms/Application.h"
#include "forms/Form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace apps_testing {

// Records what is said and answers it with its first button, the backup offer
// with No; a modal form is worked by `modal`, which must close it.
class Answers : public forms::DialogService {
public:
    Answers() : previous_(forms::App().GetDialogService()) { forms::App().SetDialogService(this); }
    ~Answers() override { forms::App().SetDialogService(previous_); }
    int MsgBox(const std::string &prompt, int style, const std::string &) override
    {
        said.push_back(prompt);
        if (onMessage)
            onMessage(prompt);
        return prompt == core::kBackupQuestion ? forms::vbNo : forms::AnswersOf(style).front();
    }
    void ShowModal(forms::Form &form) override
    {
        modals.push_back(form.Name());
        if (modal)
            modal(form);
        if (form.IsLoaded() && form.VisibleFlag()) {
            ADD_FAILURE() << form.Name() << " was left open";
            form.Unload();
        }
    }
    bool Said(const std::string &start) const
    {
        for (const std::string &s : said)
            if (s.starts_with(start))
                return true;
        return false;
    }
    std::vector<std::string> said, modals;
    std::function<void(forms::Form &)> modal;
    std::function<void(const std::string &)> onMessage; // runs while the box is up

private:
    DialogService *previous_;
};

} // namespace apps_testing
