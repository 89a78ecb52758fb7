#pragma once
// The boxes of a bill's "Property Description" frame that every bill form shows,
// each with its label: declared as members of the form, in place, so that the
// form keeps their names and their place in its tab order, and a form that
// orders the frame otherwise (the map number first) still puts each group where
// its layout has it.
#include "forms/Forms.h"

#include <array>

namespace core {

// Name and mailing address: Name, Address 1 and 2, City, State, the ZIP code
// and its extension.
#define QUARVEL_ADDRESS_BOXES(frame)                                                                               \
    forms::Label lblName{frame, "lblName"};                                                                        \
    forms::TextBox txtName{frame, "txtName"};                                                                      \
    forms::Label lblAddr1{frame, "lblAddr1"};                                                                      \
    forms::TextBox txtAddr1{frame, "txtAddr1"};                                                                    \
    forms::Label lblAddr2{frame, "lblAddr2"};                                                                      \
    forms::TextBox txtAddr2{frame, "txtAddr2"};                                                                    \
    forms::Label lblCity{frame, "lblCity"};                                                                        \
    forms::TextBox txtCity{frame, "txtCity"};                                                                      \
    forms::Label lblState{frame, "lblState"};                                                                      \
    forms::ComboBox cboState{frame, "cboState"};                                                                   \
    forms::Label lblZipCode{frame, "lblZipCode"};                                                                  \
    forms::TextBox txtZipCode{frame, "txtZipCode"};                                                                \
    forms::Label lblZipDash{frame, "lblZipDash"};                                                                  \
    forms::TextBox txtZipCode2{frame, "txtZipCode2"};

// The property itself: the three description lines, the deed reference, land
// use, acreage and the land, improvement and total assessments.
#define QUARVEL_PROPERTY_BOXES(frame)                                                                              \
    forms::Label lblDesc1{frame, "lblDesc1"};                                                                      \
    forms::TextBox txtDesc1{frame, "txtDesc1"};                                                                    \
    forms::Label lblDesc2{frame, "lblDesc2"};                                                                      \
    forms::TextBox txtDesc2{frame, "txtDesc2"};                                                                    \
    forms::Label lblDesc3{frame, "lblDesc3"};                                                                      \
    forms::TextBox txtDesc3{frame, "txtDesc3"};                                                                    \
    forms::Label lblDeedRef{frame, "lblDeedRef"};                                                                  \
    forms::TextBox txtDeedBook{frame, "txtDeedBook"};                                                              \
    forms::Label lblDeedSlash{frame, "lblDeedSlash"};                                                              \
    forms::TextBox txtDeedPage{frame, "txtDeedPage"};                                                              \
    forms::Label lblLandUse{frame, "lblLandUse"};                                                                  \
    forms::ComboBox cboLandUse{frame, "cboLandUse"};                                                               \
    forms::Label lblAcreage{frame, "lblAcreage"};                                                                  \
    forms::TextBox txtAcreage{frame, "txtAcreage"};                                                                \
    forms::Label lblAssLand{frame, "lblAssLand"};                                                                  \
    forms::TextBox txtAssLand{frame, "txtAssLand"};                                                                \
    forms::Label lblAssImpr{frame, "lblAssImpr"};                                                                  \
    forms::TextBox txtAssImpr{frame, "txtAssImpr"};                                                                \
    forms::Label lblAssTotal{frame, "lblAssTotal"};                                                                \
    forms::TextBox txtAssTotal{frame, "txtAssTotal"};

// The payor, check number and amount of a payment, in their own frame.
#define QUARVEL_PAYMENT_INFO_BOXES(frame)                                                                          \
    forms::Label lblPayor{frame, "lblPayor"};                                                                      \
    forms::TextBox txtPayor{frame, "txtPayor"};                                                                    \
    forms::Label lblChecknum{frame, "lblChecknum"};                                                                \
    forms::TextBox txtChecknum{frame, "txtChecknum"};                                                              \
    forms::Label lblAmount{frame, "lblAmount"};                                                                    \
    forms::TextBox txtAmount{frame, "txtAmount"};

// The county amounts frame: the seven taxing bodies (the county, its second levy
// and special tax, the township and three local special taxes) with the county,
// township and grand totals.
#define QUARVEL_COUNTY_AMOUNT_BOXES(frame)                                                                         \
    forms::Label lblCounty{frame, "lblCounty"};                                                                    \
    forms::TextBox txtCounty{frame, "txtCounty"};                                                                  \
    forms::Label lblC1Face{frame, "lblC1Face"};                                                                    \
    forms::TextBox txtC1Face{frame, "txtC1Face"};                                                                  \
    forms::Label lblC2Face{frame, "lblC2Face"};                                                                    \
    forms::TextBox txtC2Face{frame, "txtC2Face"};                                                                  \
    forms::Label lblCTotal{frame, "lblCTotal"};                                                                    \
    forms::TextBox txtCTotal{frame, "txtCTotal"};                                                                  \
    forms::Label lblTwp{frame, "lblTwp"};                                                                          \
    forms::TextBox txtTwp{frame, "txtTwp"};                                                                        \
    forms::ControlArray<forms::Label> lblSpecFace{frame, "lblSpecFace", {1, 2, 3}};                                \
    forms::ControlArray<forms::TextBox> txtSpecFace{frame, "txtSpecFace", {1, 2, 3}};                              \
    forms::Label lblTTotal{frame, "lblTTotal"};                                                                    \
    forms::TextBox txtTTotal{frame, "txtTTotal"};                                                                  \
    forms::Label lblTotal{frame, "lblTotal"};                                                                      \
    forms::TextBox txtTotal{frame, "txtTotal"};

// One county amount box: its label and caption, where the box stands, and
// whether it shows before the installation's levies are read.
struct CountyAmountPlace {
    forms::TextBox &box;
    forms::Label &label;
    const char *caption;
    double left, top;
    bool shown;
};

// The county amount boxes of the forms that name them alike (payment, void,
// adjustment, mortgage-company update): the county bodies on the left, the local
// ones on the right, their totals under them and the bill's total at the foot.
template <class Form>
std::array<CountyAmountPlace, 10> CountyAmountPlaces(Form &f)
{
    return {{
        {f.txtCounty, f.lblCounty, "County:", 1080, 360, true},
        {f.txtC1Face, f.lblC1Face, "Debt:", 1080, 720, false},
        {f.txtC2Face, f.lblC2Face, "Special 1:", 1080, 1080, false},
        {f.txtCTotal, f.lblCTotal, "Tot County:", 1080, 1920, true},
        {f.txtTwp, f.lblTwp, "Twp/Boro:", 4080, 360, true},
        {f.txtSpecFace(1), f.lblSpecFace(1), "Special 1:", 4080, 720, false},
        {f.txtSpecFace(2), f.lblSpecFace(2), "Special 2:", 4080, 1080, false},
        {f.txtSpecFace(3), f.lblSpecFace(3), "Special 3:", 4080, 1440, false},
        {f.txtTTotal, f.lblTTotal, "Tot Twp:", 4080, 1920, true},
        {f.txtTotal, f.lblTotal, "Total:", 2520, 2400, true},
    }};
}

} // namespace core
