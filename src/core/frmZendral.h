#pragma once
// The logo backdrop: a disabled child window filling the main window's client
// area at start-up. Every other child form centres itself on its size.
#include "forms/Forms.h"

namespace core {

// The picture resource of the logo; the programs' view resolves it.
inline constexpr const char *kLogoPicture = ":/quarvel/logo.png";

class frmZendral : public forms::Form {
public:
    frmZendral();

    forms::Image imgZendralLarge{this, "imgZendralLarge"};
    forms::Image imgZendral{this, "imgZendral"};

    void Form_Load() override;
};

} // namespace core
