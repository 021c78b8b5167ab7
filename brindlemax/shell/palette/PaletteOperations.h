#pragma once
// What the palette's buttons run where no tool of their own does: opening a
// dialog, a panel or a selectable dialog of the plug-in through the host,
// clearing the selection, exporting the front document's fonts.
#include "host/base/IDs.h"
#include "host/strings/PMString.h"

void OpenDialogByResource(RsrcID rsrc, int32_t dialogType);
void OpenPanelByResource(PluginID plugin, RsrcID rsrc, WidgetID panel);
void OpenSelectableDialog(ServiceID openID, ClassID dialogBoss, WidgetID switcher, WidgetID panel);
void ClearActiveSelection();
// Copies each font file the front document uses into a folder the user
// chooses; a file of that name already there is kept (skipped).
void ExportDocumentFonts();
PMString GetFrontDocumentPath();
// The chosen folder; the document's own folder when a file was chosen; empty when cancelled.
PMString ChooseExportFolder(const PMString& documentPath);
