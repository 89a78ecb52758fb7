#pragma once
// Backup and restore of the school databases: the county edition's windows, whose
// copies, checks and reconnection they keep (the address columns a restored file
// lacks are the restore's), with the installation row the school edition keeps
// open, set up again once a restore has given the connection back.
#include "distribution/frmBackupData.h"
#include "distribution/frmRestoreData.h"

namespace school {

// Run after a restore has given the connection back: the school edition reopens
// its installation row.
void AfterReconnect();

// The backup keeps the connection, and the installation row on it, open: the
// county window's backup is the school edition's.
class frmBackupData : public ::distribution::frmBackupData {};

class frmRestoreData : public ::distribution::frmRestoreData {
public:
    frmRestoreData();
    void cmdRestore_Click();
};

} // namespace school
