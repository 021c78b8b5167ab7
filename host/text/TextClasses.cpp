// The classes of the text model and what it adds to the document's classes.
#include "host/architecture/ArchitectureIDs.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/text/TextIDs.h"

namespace {

// Registers, by static objects, the classes behind a text story, its frames, their columns and
// text styles. Text commands start at a story, find its frames in the frame list, and go through
// each frame's hierarchy to the columns.
HostClassAddIn gStory(kTextStoryBoss, "kTextStoryBoss",
                      {{IID_IPMPERSIST, kPMPersistImpl},
                       {IID_ITEXTMODEL, kTextModelImpl},
                       {IID_IPARAATTRSTRAND, kParaAttrStrandImpl},
                       {IID_ICHARATTRSTRAND, kCharAttrStrandImpl},
                       {IID_IFRAMELIST, kFrameListImpl},
                       {IID_ITEXTSCANNER, kTextScannerImpl},
                       {IID_ICOMPOSEDLINES, kComposedLinesImpl},
                       {IID_ITEXTMODELCMDS, kTextModelCmdsImpl}});
// The hierarchy is used both ways: the children are the columns to notify, and the parent is the
// page item that a story merge deletes.
HostClassAddIn gTextFrameObject(kMultiColumnItemBoss, "kMultiColumnItemBoss",
                                {{IID_IPMPERSIST, kPMPersistImpl},
                                 {IID_IHIERARCHY, kHierarchyImpl},
                                 {IID_ITEXTFRAMECOLUMN, kTextFrameColumnImpl}});
// Text changes are announced on the column's subject, not the story's; a column without one is
// skipped.
HostClassAddIn gColumn(kFrameItemBoss, "kFrameItemBoss",
                       {{IID_IPMPERSIST, kPMPersistImpl},
                        {IID_IHIERARCHY, kHierarchyImpl},
                        {IID_ISUBJECT, kSubjectImpl},
                        {IID_ITEXTCOLUMN, kTextColumnImpl}});
HostClassAddIn gStyle(kTextStyleBoss, "kTextStyleBoss",
                      {{IID_IPMPERSIST, kPMPersistImpl}, {IID_ITEXTSTYLE, kTextStyleImpl}});
// The null name goes with adding an interface to a class defined elsewhere.
HostClassAddIn gFrameText(kTextFrameBoss, nullptr, {{IID_IGRAPHICFRAMEDATA, kGraphicFrameDataImpl}});
HostClassAddIn gDocStories(kDocBoss, nullptr, {{IID_ISTORYLIST, kStoryListImpl}});

}  // namespace
