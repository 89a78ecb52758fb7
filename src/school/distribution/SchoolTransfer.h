#pragma once
// The transfers of the school distribution file. The school edition's two
// buttons run the county edition's sequence unchanged: the edition settings give
// the "\Dist-S\School-" file, the "School-" archive, the subject "School
// Distribution #", the bare county-office address and the completion texts.
#include "distribution/frmTransferDistribution.h"

namespace school {

using frmTransferDistributionDesktop = ::distribution::frmTransferDistributionDesktop;
using frmTransferDistributionEMail = ::distribution::frmTransferDistributionEMail;

} // namespace school
