#pragma once
// Backup and restore of the school databases: the county edition's windows, whose
// copies, checks and reconnection they keep, with what the school edition sets up
// again once the connection is back (grsDistrict, the address columns).
#include "distribution/frmBackupData.h"
#include "distribution/frmRestoreData.h"

namespace school {

// Run after a backup or a restore has given the connection back (or had no need
// to take it): the school edition reopens its installation row and upgrades the
// address columns of a restored file that predates them.
void AfterReconnect();

class frmBackupData : public ::frmBackupData {
public:
    frmBackupData();
    void cmdBackup_Click();
};

class frmRestoreData : public ::frmRestoreData {
public:
    frmRestoreData();
    void cmdRestore_Click();
};

} // namespace school
