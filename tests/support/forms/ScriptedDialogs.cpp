/*
 * Stands in for the application's dialog service and answers message boxes and modal forms from a
 * script prepared by the test. The Expect calls append steps, and next_ marks the first one not
 * yet used. MsgBox and ShowModal compare what arrives with that step only, so order matters, and
 * they advance next_ only on a match. What was shown is recorded apart from the script, whether
 * expected or not. Verify reports the steps left over.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace forms::testing {

namespace {

// Line breaks are shown as \n and \r so that a multi-line prompt stays on one line in the failure
// text.
std::string Quote(const std::string &s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + "\"";
}

} // namespace

// The previous service is remembered before this object takes its place, so the destructor can put
// it back.
ScriptedDialogs::ScriptedDialogs() : previous_(App().GetDialogService()) { App().SetDialogService(this); }

ScriptedDialogs::~ScriptedDialogs()
{
    Verify();
    // If another service has been installed since, it is left in place.
    if (App().GetDialogService() == this)
        App().SetDialogService(previous_);
}

// Returning the object lets expectations be chained in the order the dialogs should appear.
ScriptedDialogs &ScriptedDialogs::ExpectMessage(ExpectedMessage message, int answer)
{
    Step s;
    s.message = std::move(message);
    s.answer = answer;
    script_.push_back(std::move(s));
    return *this;
}

ScriptedDialogs &ScriptedDialogs::ExpectModal(std::string formName, std::function<void(Form &)> act)
{
    Step s;
    s.modal = true;
    s.formName = std::move(formName);
    s.act = std::move(act);
    script_.push_back(std::move(s));
    return *this;
}

std::string ScriptedDialogs::Describe(const Step &step) const
{
    if (step.modal)
        return "modal form " + step.formName;
    std::string d = "message " + Quote(step.message.prompt);
    if (step.message.title)
        d += " titled " + Quote(*step.message.title);
    return d;
}

void ScriptedDialogs::Verify()
{
    for (; next_ < script_.size(); ++next_)
        ADD_FAILURE() << "expected " << Describe(script_[next_]) << ", which never came";
    // Emptying the script makes a second call harmless: the fixture calls Verify and the
    // destructor calls it again, yet each missing step is reported once. The recorded messages and
    // modals are kept.
    script_.clear();
    next_ = 0;
}

std::vector<std::string> ScriptedDialogs::Prompts() const
{
    std::vector<std::string> out;
    for (auto &m : messages_)
        out.push_back(m.prompt);
    return out;
}

void ScriptedDialogs::ClearRecord()
{
    messages_.clear();
    modals_.clear();
}

int ScriptedDialogs::MsgBox(const std::string &prompt, int style, const std::string &title)
{
    // The record starts with the first button the style offers, and that stays the answer unless a
    // matching step supplies a valid one.
    RecordedMessage rec{prompt, title, style, AnswersOf(style).front()};
    const Step *step = next_ < script_.size() ? &script_[next_] : nullptr;
    // The prompt must be equal, but title and style are compared only when the step sets them.
    bool matches = step && !step->modal && step->message.prompt == prompt &&
                   (!step->message.title || *step->message.title == title) &&
                   (!step->message.style || *step->message.style == style);
    if (!matches) {
        // Not consumed: the step may still come; the unexpected box gets its first button.
        ADD_FAILURE() << "unexpected message " << Quote(prompt) << " titled " << Quote(title) << " (style " << style
                      << ")" << (step ? "; expected " + Describe(*step) : std::string("; none expected"));
    } else {
        auto answers = AnswersOf(style);
        if (std::find(answers.begin(), answers.end(), step->answer) == answers.end())
            ADD_FAILURE() << "the script answers " << step->answer << " to " << Quote(prompt)
                          << ", which has no such button";
        else
            rec.answer = step->answer;
        // The step is used up even if its answer was not among the buttons, since the expected
        // message did come.
        ++next_;
    }
    messages_.push_back(rec);
    return rec.answer;
}

void ScriptedDialogs::ShowModal(Form &form)
{
    modals_.push_back(form.Name());
    const Step *step = next_ < script_.size() ? &script_[next_] : nullptr;
    if (!step || !step->modal || step->formName != form.Name()) {
        ADD_FAILURE() << "unexpected modal form " << form.Name()
                      << (step ? "; expected " + Describe(*step) : std::string("; none expected"));
        // The form is hidden so that it does not stay open, and the step remains for a later
        // dialog.
        form.Hide();
        return;
    }
    // The action is copied and next_ advanced before it runs. The action may add expectations,
    // which can reallocate script_ and leave step dangling, and a message box raised inside it
    // must be matched against the following step. With a modal at step 0 and a message at step 1,
    // next_ is already 1 while the action runs.
    auto act = step->act;
    ++next_;
    if (act)
        act(form);
    // The action is expected to hide or unload the form. A step with no action therefore fails
    // here if the form is still visible.
    if (form.IsLoaded() && form.VisibleFlag()) {
        ADD_FAILURE() << "modal form " << form.Name() << " was left open by the script";
        form.Hide();
    }
}

} // namespace forms::testing
