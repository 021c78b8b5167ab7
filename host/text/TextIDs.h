#pragma once
#include "host/base/IDs.h"

// IDs of the text model. Host numbers where the plug-ins name them; the
// module's private IDs lie at 0xF4A000.

// Interfaces.
constexpr PMIID IID_ITEXTMODEL = 0x202;
constexpr PMIID IID_ITEXTSCANNER = 0x233;
constexpr PMIID IID_ISTORYLIST = 0x238;
constexpr PMIID IID_ICOMPOSEDLINES = 0x247;  // the composed-line strand
constexpr PMIID IID_ITEXTUTILS = 0x28A;
constexpr PMIID IID_IGRAPHICFRAMEDATA = 0x16CD;
constexpr PMIID IID_ITEXTFRAMECOLUMN = 0xCA12;
constexpr PMIID IID_ITEXTCOLUMN = 0xF4A00C;  // on a column of a text frame
constexpr PMIID IID_IPARAATTRSTRAND = 0xF4A001;
constexpr PMIID IID_ICHARATTRSTRAND = 0xF4A002;
constexpr PMIID IID_IFRAMELIST = 0xF4A003;
constexpr PMIID IID_ITEXTSTYLE = 0x218;
constexpr PMIID IID_ITEXTCMDDATA = 0xF4A005;
constexpr PMIID IID_IATTRIBUTESTRAND = 0x20A;  // a strand as QueryStrand answers it
constexpr PMIID IID_ITEXTMODELCMDS = 0x2FE;
constexpr PMIID IID_IRUBYSTRAND = 0x420B;        // the ruby strand as QueryStrand answers it, once added
constexpr PMIID IID_IRUBYSTRANDPART = 0xF4A006;  // the story's part that holds it, added or not
// Text attributes: the attribute (class and value) and the value of each kind.
constexpr PMIID IID_ITEXTATTRIBUTE = 0x232;
constexpr PMIID IID_ITEXTATTRUID = 0x1B01;
constexpr PMIID IID_ITEXTATTRBOOLEAN = 0x1B02;
constexpr PMIID IID_ITEXTATTRREAL = 0x1B06;
constexpr PMIID IID_ITEXTATTRWIDESTRING = 0x1B11;
constexpr PMIID IID_ITEXTATTRFONT = 0x1B0D;  // a font style's name (a wide string)
// Composed runs, drawing styles and the text adornments they draw.
constexpr PMIID IID_IATTRREPORT = 0xF4A006;
constexpr PMIID IID_IDRAWINGSTYLE = 0xF4A007;
constexpr PMIID IID_ITEXTADORNMENT = 0xF4A008;
constexpr PMIID IID_ITEXTLINE = 0xF4A009;
constexpr PMIID IID_ITEXTRUN = 0xF4A00A;
constexpr PMIID IID_IRUNDATA = 0xF4A00B;  // private to the run objects
constexpr PMIID IID_IRUNGLYPHS = 0x24E;
constexpr PMIID IID_ITEXTADORNMENTDATA = 0x25D;
// A story's vertical-text flag (an IBoolData).
constexpr PMIID IID_IVERTICALSTORY = 0x257;
// The style utilities (on the utilities boss).
constexpr PMIID IID_ISTYLEUTILS = 0x23E;

// Strand classes, as ITextModel::QueryStrand takes them.
constexpr ClassID kCharAttrStrandBoss = 0x235;
constexpr ClassID kParaAttrStrandBoss = 0x236;
constexpr ClassID kComposedLineStrandBoss = 0x228;
constexpr ClassID kRubyStrandBoss = 0x420C;

// Notification of a story's text change, told to the subject of every column
// of the story's frames after the command that made it.
constexpr PMIID IID_ITEXTCHANGEPROTOCOL = 0x23A;
constexpr MessageID kStoryTextChangedMessage = 0x22A;
// Told to the session's subject under the same protocol once an undo step
// is over (its sequence ended and let go, so that no roll-back of it can
// follow; no sequence is open), once for each document the step changed:
// changedBy is a `const UIDList*` of that database's stories whose text or
// attributes the step changed (made ones included, perhaps none), in UID
// order.
constexpr MessageID kStoriesChangedMessage = 0xF4A001;

// Implementations.
constexpr ImplementationID kTextModelImpl = 0xF4A001;
constexpr ImplementationID kParaAttrStrandImpl = 0xF4A002;
constexpr ImplementationID kCharAttrStrandImpl = 0xF4A003;
constexpr ImplementationID kFrameListImpl = 0xF4A004;
constexpr ImplementationID kTextScannerImpl = 0xF4A005;
constexpr ImplementationID kComposedLinesImpl = 0xF4A006;
constexpr ImplementationID kStoryListImpl = 0xF4A007;
constexpr ImplementationID kGraphicFrameDataImpl = 0xF4A008;
constexpr ImplementationID kTextFrameColumnImpl = 0xF4A009;
constexpr ImplementationID kTextStyleImpl = 0xF4A00A;
constexpr ImplementationID kTextUtilsImpl = 0xF4A00B;
constexpr ImplementationID kTextCmdDataImpl = 0xF4A00C;
constexpr ImplementationID kTextEditCmdImpl = 0xF4A010;
constexpr ImplementationID kApplyTextAttrCmdImpl = 0xF4A011;
constexpr ImplementationID kMoveTextCmdImpl = 0xF4A012;
constexpr ImplementationID kLinkFramesCmdImpl = 0xF4A013;
constexpr ImplementationID kUnlinkFramesCmdImpl = 0xF4A014;
constexpr ImplementationID kAutoSizeTypeCmdImpl = 0xF4A015;
constexpr ImplementationID kAutoSizeNoBreakCmdImpl = 0xF4A016;
constexpr ImplementationID kFitTextFrameCmdImpl = 0xF4A017;
constexpr ImplementationID kTextModelCmdsImpl = 0xF4A018;
constexpr ImplementationID kRubyStrandImpl = 0xF4A019;
constexpr ImplementationID kAddStrandCmdImpl = 0xF4A01A;
constexpr ImplementationID kCopyTextCmdImpl = 0xF4A01B;
constexpr ImplementationID kMergeStoryCmdImpl = 0xF4A01C;
constexpr ImplementationID kTextAttributeImpl = 0xF4A020;
constexpr ImplementationID kTextAttrBooleanImpl = 0xF4A021;
constexpr ImplementationID kTextAttrRealImpl = 0xF4A022;
constexpr ImplementationID kTextAttrUIDImpl = 0xF4A023;
constexpr ImplementationID kTextAttrWideStringImpl = 0xF4A024;
constexpr ImplementationID kTextAttrFontImpl = 0xF4A025;
constexpr ImplementationID kDrawingStyleImpl = 0xF4A030;
constexpr ImplementationID kTextLineImpl = 0xF4A031;
constexpr ImplementationID kTextRunImpl = 0xF4A032;
constexpr ImplementationID kRunGlyphsImpl = 0xF4A033;
constexpr ImplementationID kRunDataImpl = 0xF4A034;
constexpr ImplementationID kStyleUtilsImpl = 0xF4A035;
constexpr ImplementationID kRefreshStyleCmdImpl = 0xF4A036;
constexpr ImplementationID kVerticalStoryImpl = 0xF4A037;
constexpr ImplementationID kTextColumnImpl = 0xF4A038;

// Boss classes.
constexpr ClassID kTextStoryBoss = 0xF4A001;
constexpr ClassID kMultiColumnItemBoss = 0xF4A002;  // a page item's text frame
constexpr ClassID kFrameItemBoss = 0xF4A003;        // a column of a text frame
constexpr ClassID kTextStyleBoss = 0xF4A004;
constexpr ClassID kInsertTextCmdBoss = 0xF4A010;
constexpr ClassID kDeleteTextCmdBoss = 0xF4A011;
constexpr ClassID kReplaceTextCmdBoss = 0xF4A012;
constexpr ClassID kApplyTextAttrCmdBoss = 0xF4A013;
constexpr ClassID kMoveTextCmdBoss = 0xF4A014;
constexpr ClassID kCopyTextCmdBoss = 0xF4A016;
constexpr ClassID kMergeStoryCmdBoss = 0xF4A017;
constexpr ClassID kLinkFramesCmdBoss = 0xF4A015;
constexpr ClassID kUnlinkFramesCmdBoss = 0x214;
// Adds a strand to a story: the story through its UID data (0x1004), the
// strand's class through its class-ID data (0x16C). Only the ruby strand can
// be added; adding one that is there fails.
constexpr ClassID kAddStrandCmdBoss = 0x292;
constexpr ClassID kSetAutoSizeTypeCmdBoss = 0xCA69;
constexpr ClassID kSetAutoSizeNoLineBreakCmdBoss = 0xCA6A;
constexpr ClassID kFitTextFrameCmdBoss = 0x2C29;
constexpr ClassID kDrawingStyleBoss = 0xF4A030;
constexpr ClassID kTextLineBoss = 0xF4A031;
constexpr ClassID kTextRunBoss = 0xF4A032;
constexpr ClassID kRefreshStyleCmdBoss = 0xF4A033;

// Parents of attribute classes, one per kind: the value interface of the
// kind and the attribute (0x232). A plug-in's attribute class names one as
// its parent (host/text/README.md, Attribute classes of a plug-in).
constexpr ClassID kTextAttrBooleanBoss = 0xF4A020;
constexpr ClassID kTextAttrRealBoss = 0xF4A021;
constexpr ClassID kTextAttrUIDBoss = 0xF4A022;
constexpr ClassID kTextAttrWideStringBoss = 0xF4A023;

// Host text attributes (attribute class IDs).
constexpr ClassID kTextAttrPointSizeBoss = 0xF4A100;  // real, character
constexpr ClassID kTextAttrFillColorBoss = 0xF4A101;  // UID, character: the swatch of the glyphs' fill
constexpr ClassID kTextAttrRubyFlagBoss = 0x422D;     // boolean, character: the text carries ruby
constexpr ClassID kTextAttrRubyStringBoss = 0x422E;   // wide string, character: the ruby shown above
// The font: the family's record in the document font manager (UID,
// host/fonts/IDocFontMgr.h) and the style's name (0x1B0D), both character
// attributes. Text is set in the installed font of that family and style.
constexpr ClassID kTextAttrFontUIDBoss = 0x1B2B;
constexpr ClassID kTextAttrFontStyleBoss = 0x1B02;
