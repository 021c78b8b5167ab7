#pragma once
#include "host/base/IDs.h"

// IDs of commands and command sequences. Host numbers where the plug-ins name
// them; private ones at 0xF00200 and above.

// Interfaces.
constexpr PMIID IID_ICOMMAND = 0xF00200;
constexpr PMIID IID_ICOMMANDSEQUENCE = 0xF00201;
constexpr PMIID IID_ICOMMANDPROCESSORHOLDER = 0xF00202;
constexpr PMIID IID_ITRANSFORMCMDDATA = 0xF00203;
constexpr PMIID IID_ICREATEITEMCMDDATA = 0xF00205;
constexpr PMIID IID_ICOPYCMDDATA = 0xF01;
constexpr PMIID IID_IINTDATA = 0x1002;
constexpr PMIID IID_IRANGEDATA = 0x1015;
constexpr PMIID IID_IBOUNDSDATA = 0x830;
constexpr PMIID IID_IRESIZEITEMSCMDDATA = 0x2C17;
constexpr PMIID IID_IGROUPCMDDATA = 0x401;
constexpr PMIID IID_IMOVEPAGESCMDDATA = 0x504;
constexpr PMIID IID_ICLASSIDDATA = 0x16C;
constexpr PMIID IID_ITRANSFORMUTILS = 0x2C59;
constexpr PMIID IID_IGEOMETRYUTILS = 0x2C5A;
constexpr PMIID IID_IFRAMEFITTINGUTILS = 0x2C56;
constexpr PMIID IID_IPAGEITEMCREATIONUTILS = 0xCA16;
constexpr PMIID IID_IPAGEITEMNAMEUTILS = 0x2C05;
constexpr PMIID IID_IWIDESTRINGDATA = 0xF00260;

// Implementations.
constexpr ImplementationID kCommandSequenceImpl = 0xF00200;
constexpr ImplementationID kCommandProcessorHolderImpl = 0xF00201;
constexpr ImplementationID kDeleteCmdImpl = 0xF00202;
constexpr ImplementationID kDuplicateCmdImpl = 0xF00203;
constexpr ImplementationID kCopyToDataBaseCmdImpl = 0xF00204;
constexpr ImplementationID kTransformCmdImpl = 0xF00205;
constexpr ImplementationID kResizeCmdImpl = 0xF00206;
constexpr ImplementationID kCreatePageItemCmdImpl = 0xF00207;
constexpr ImplementationID kFitFrameToContentCmdImpl = 0xF00208;
constexpr ImplementationID kCopyCmdDataImpl = 0xF00209;
constexpr ImplementationID kIntDataImpl = 0xF0020A;
constexpr ImplementationID kRangeDataImpl = 0xF00270;
constexpr ImplementationID kTransformCmdDataImpl = 0xF0020B;
constexpr ImplementationID kResizeCmdDataImpl = 0xF0020C;
constexpr ImplementationID kCreateItemCmdDataImpl = 0xF0020D;
constexpr ImplementationID kTransformUtilsImpl = 0xF0020E;
constexpr ImplementationID kGeometryUtilsImpl = 0xF0020F;
constexpr ImplementationID kFrameFittingUtilsImpl = 0xF00210;
constexpr ImplementationID kPageItemCreationUtilsImpl = 0xF00211;
constexpr ImplementationID kBoundsDataImpl = 0xF00213;
constexpr ImplementationID kGroupCmdDataImpl = 0xF00214;
constexpr ImplementationID kGroupCmdImpl = 0xF00215;
constexpr ImplementationID kUngroupCmdImpl = 0xF00216;
constexpr ImplementationID kMovePagesCmdDataImpl = 0xF00217;
constexpr ImplementationID kMovePagesToNewSpreadCmdImpl = 0xF00218;
constexpr ImplementationID kArrangeSpreadPagesCmdImpl = 0xF00219;
constexpr ImplementationID kClassIDDataImpl = 0xF0021B;
constexpr ImplementationID kWideStringDataImpl = 0xF00260;
constexpr ImplementationID kSetPageItemNameCmdImpl = 0xF00261;
constexpr ImplementationID kPageItemNameUtilsImpl = 0xF00262;
constexpr ImplementationID kFitContentCmdImpl = 0xF00263;
constexpr ImplementationID kSetLockPositionCmdImpl = 0xF00264;

// Boss classes.
constexpr ClassID kCommandSequenceBoss = 0xF00200;
constexpr ClassID kDeleteCmdBoss = 0xF03;
constexpr ClassID kDuplicateCmdBoss = 0xF04;
constexpr ClassID kCopyToDataBaseCmdBoss = 0xF05;
constexpr ClassID kTransformPageItemsCmdBoss = 0xF00201;
constexpr ClassID kResizeItemsCmdBoss = 0x2C28;
constexpr ClassID kGroupCmdBoss = 0x405;
constexpr ClassID kUngroupCmdBoss = 0x404;
constexpr ClassID kMovePagesToNewSpreadCmdBoss = 0x508;
constexpr ClassID kArrangeSpreadPagesCmdBoss = 0x509;
constexpr ClassID kCreatePageItemCmdBoss = 0xF00203;
constexpr ClassID kFitFrameToContentCmdBoss = 0xF00204;
constexpr ClassID kSetPageItemNameCmdBoss = 0xF00260;
// Locks (integer data 0x1002 = 1) or unlocks (0) every item of its list.
constexpr ClassID kSetLockPositionCmdBoss = 0x2C21;
// Fits content to its frame in the way its integer data (0x1002) names: the
// frame-fitting utilities' operation number, 23, 24 or 26.
constexpr ClassID kFitContentCmdBoss = 0xF00261;

// Swatches and graphic attributes.
// The new-colour command (0x1F03) reads the swatch list from its UID data
// (0x1004), the name from its rendering-object name (0x14C, a wide string),
// the colour from its colour data (0x1F01, ISwatchData) and a value it keeps
// from 0x1F04 (an IIntData).
constexpr PMIID IID_ICOLORNAMEDATA = 0x14C;
constexpr PMIID IID_ICOLORINKDATA = 0x1F04;
constexpr PMIID IID_IAPPLYGRAPHICATTRDATA = 0x6E30;
constexpr ImplementationID kNewColorCmdImpl = 0xF00290;
constexpr ImplementationID kCheckSwatchesCmdImpl = 0xF00291;
constexpr ImplementationID kApplyGraphicAttrCmdImpl = 0xF00292;
constexpr ImplementationID kApplyGraphicAttrDataImpl = 0xF00293;
constexpr ClassID kNewColorCmdBoss = 0x1F03;
constexpr ClassID kCheckSwatchesCmdBoss = 0x1F1A;
constexpr ClassID kApplyGraphicAttrCmdBoss = 0x6E4D;

// New documents, their windows and guides.
constexpr PMIID IID_INEWDOCCMDDATA = 0xE16;
constexpr PMIID IID_IOPENWINDOWCMDDATA = 0x1D025;
constexpr PMIID IID_IWINDOW = 0x112;
constexpr PMIID IID_INEWGUIDECMDDATA = 0x3302;
constexpr ImplementationID kNewDocCmdImpl = 0xF002C0;
constexpr ImplementationID kNewDocCmdDataImpl = 0xF002C1;
constexpr ImplementationID kOpenWindowCmdImpl = 0xF002C2;
constexpr ImplementationID kOpenWindowCmdDataImpl = 0xF002C3;
constexpr ImplementationID kWindowImpl = 0xF002C4;
constexpr ImplementationID kDocumentSetupCmdImpl = 0xF002C5;
constexpr ImplementationID kNewGuideCmdImpl = 0xF002C6;
constexpr ImplementationID kNewGuideCmdDataImpl = 0xF002C7;
constexpr ClassID kNewDocCmdBoss = 0xE04;
constexpr ClassID kOpenLayoutWinCmdBoss = 0x1D01C;
constexpr ClassID kDocumentSetupCmdBoss = 0xE0A;
constexpr ClassID kNewGuideCmdBoss = 0x3303;
constexpr ClassID kLayoutWindowBoss = 0xF002C0;
