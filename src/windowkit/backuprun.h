// Taking the workstation's backup from a window: the progress on screen, the failure told.
#pragma once

#include "data/backup.h"

class QWidget;

namespace sv::windowkit {

// Takes the backup (data::takeBackup) showing which file is being written and how far; the
// user may cancel. A failure or cancel shows data::kBackupFailed with the reason below it. The
// result says what happened.
data::BackupResult runBackup(data::Tdm& dm, QWidget* parent);

}  // namespace sv::windowkit
