#pragma once
// The dialog service of form tests: answers message boxes and runs modal forms
// from a script, in order, and records every message. A message or a modal form
// the script does not expect, or an expected one that never comes, fails the
// running test. Installed while it lives.
#include "forms/Application.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms::testing {

struct RecordedMessage {
    std::string prompt; // as the code wrote it
    std::string title;
    int style = 0;      // buttons | icon
    int answer = 0;
    int Buttons() const { return ButtonsOf(style); }
    int Icon() const { return IconOf(style); }
    std::vector<std::string> Lines() const { return MessageLines(prompt); }
};

// What a message must look like; title and style are checked only when given.
struct ExpectedMessage {
    ExpectedMessage(const char *prompt) : prompt(prompt) {}
    ExpectedMessage(std::string prompt) : prompt(std::move(prompt)) {}
    ExpectedMessage(std::string prompt, std::string title) : prompt(std::move(prompt)), title(std::move(title)) {}
    ExpectedMessage(std::string prompt, std::string title, int style)
        : prompt(std::move(prompt)), title(std::move(title)), style(style) {}
    ExpectedMessage() = default;
    std::string prompt;
    std::optional<std::string> title;
    std::optional<int> style;
};

class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override; // verifies, then gives the previous service back

    // The next message must be this one; it is answered with `answer`.
    // ExpectMessage("Payment Received"), ExpectMessage({"Invalid Date", "Void Receipt"}),
    // ExpectMessage({"Backup now?", "Backup Data", vbYesNo + vbQuestion}, vbNo).
    ScriptedDialogs &ExpectMessage(ExpectedMessage message, int answer = vbOK);
    // The next dialog must be the modal form of that name; `act` works it (with
    // the driver) and must close it.
    ScriptedDialogs &ExpectModal(std::string formName, std::function<void(Form &)> act);

    // Fails the test for every expectation not yet met, and forgets them.
    void Verify();
    bool Done() const { return next_ == script_.size(); }

    const std::vector<RecordedMessage> &Messages() const { return messages_; }
    std::vector<std::string> Prompts() const;
    const std::vector<std::string> &ModalForms() const { return modals_; }
    void ClearRecord();

    int MsgBox(const std::string &prompt, int style, const std::string &title) override;
    void ShowModal(Form &form) override;

private:
    struct Step {
        bool modal = false;
        ExpectedMessage message;
        int answer = vbOK;
        std::string formName;
        std::function<void(Form &)> act;
    };
    std::string Describe(const Step &step) const;
    std::vector<Step> script_;
    size_t next_ = 0;
    std::vector<RecordedMessage> messages_;
    std::vector<std::string> modals_;
    DialogService *previous_;
};

} // namespace forms::testing
