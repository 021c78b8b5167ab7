#pragma once
#include "host/base/IDs.h"
#include "host/core/HostIDs.h"

// IDs of the document model. Where the plug-ins name a host ID it is that
// number; the rest are the host's private IDs (0xF00100 and above).

// Interfaces.
constexpr PMIID IID_IPMPERSIST = 0xF00100;
constexpr PMIID IID_IJOURNALHOLDER = 0xF00101;
constexpr PMIID IID_IDOCUMENT = 0xF00102;
constexpr PMIID IID_ILAYERLIST = 0xF00103;
constexpr PMIID IID_IDOCUMENTLAYER = 0xF00104;
constexpr PMIID IID_ITRANSFORM = 0xF00105;
constexpr PMIID IID_ISPREADLAYER = 0xF00106;
constexpr PMIID IID_IGRAPHICSTYLE = 0xF00107;
constexpr PMIID IID_IPAGEITEMNAME = 0xF00108;
constexpr PMIID IID_IDOCUMENTLIST = 0x122;  // also the protocol of its changes
constexpr PMIID IID_IHIERARCHY = 0x2C04;
constexpr PMIID IID_IGEOMETRY = 0x16C8;
constexpr PMIID IID_IPATHGEOMETRY = 0x16CF;
constexpr PMIID IID_ISPREADLIST = 0x501;
constexpr PMIID IID_ISPREAD = 0x502;
constexpr PMIID IID_ISPREADSELF = 0x303;  // a spread's own view of itself, as items find it
constexpr PMIID IID_IPAGELIST = 0x52C;
constexpr PMIID IID_IKEYEDDATA = 0x1631C;
constexpr PMIID IID_ISWATCHLIST = 0x1F02;
constexpr PMIID IID_ISWATCHDATA = 0x1F01;
constexpr PMIID IID_IINKLIST = 0x1F04;
constexpr PMIID IID_IRENDERINGOBJECT = 0x1F0E;
constexpr PMIID IID_IMASTERSPREADLIST = 0x1401;
constexpr PMIID IID_IMASTERSPREAD = 0x1402;
constexpr PMIID IID_ILOCKPOSITION = 0x2C19;

// Implementations.
constexpr ImplementationID kPMPersistImpl = 0xF00100;
constexpr ImplementationID kJournalHolderImpl = 0xF00101;
constexpr ImplementationID kDocumentImpl = 0xF00102;
constexpr ImplementationID kLayerListImpl = 0xF00103;
constexpr ImplementationID kDocumentLayerImpl = 0xF00104;
constexpr ImplementationID kTransformImpl = 0xF00105;
constexpr ImplementationID kSpreadLayerImpl = 0xF00106;
constexpr ImplementationID kGraphicStyleImpl = 0xF00107;
constexpr ImplementationID kPageItemNameImpl = 0xF00108;
constexpr ImplementationID kDocumentListImpl = 0xF00109;
constexpr ImplementationID kHierarchyImpl = 0xF0010A;
constexpr ImplementationID kGeometryImpl = 0xF0010B;
constexpr ImplementationID kPathGeometryImpl = 0xF0010C;
constexpr ImplementationID kSpreadListImpl = 0xF0010D;
constexpr ImplementationID kSpreadImpl = 0xF0010E;
constexpr ImplementationID kPageListImpl = 0xF0010F;
constexpr ImplementationID kKeyedDataImpl = 0xF00110;
constexpr ImplementationID kSwatchListImpl = 0xF00111;
constexpr ImplementationID kSwatchDataImpl = 0xF00112;
constexpr ImplementationID kSwatchInkListImpl = 0xF00113;
constexpr ImplementationID kSwatchRenderingObjectImpl = 0xF00114;
constexpr ImplementationID kSpreadSelfImpl = 0xF00115;
constexpr ImplementationID kLockPositionImpl = 0xF00116;
constexpr ImplementationID kMasterSpreadListImpl = 0xF00170;
constexpr ImplementationID kMasterSpreadImpl = 0xF00171;

// Boss classes.
constexpr ClassID kDocBoss = 0xF00100;
constexpr ClassID kDocWorkspaceBoss = 0xF00101;
constexpr ClassID kSwatchBoss = 0xF00102;
constexpr ClassID kDocumentLayerBoss = 0xF00103;
constexpr ClassID kSpreadBoss = 0xF00104;
constexpr ClassID kSpreadLayerBoss = 0xF00105;
constexpr ClassID kPageBoss = 0xF00106;
constexpr ClassID kSplineItemBoss = 0xF00107;
constexpr ClassID kGuideItemBoss = 0xF00109;
constexpr ClassID kTextFrameBoss = 0x227;
constexpr ClassID kMasterSpreadBoss = 0xF00170;
// Groups are class 0x401; files saved before carry the private number, which
// opening reads as the group.
constexpr ClassID kGroupItemBoss = 0x401;
constexpr ClassID kGroupItemBossBefore0x401 = 0xF00108;

// Utilities on the utilities boss (kUtilsBoss, core/HostIDs.h).
constexpr PMIID IID_IFRONTDOCUMENTUTILS = 0x1D03E;
constexpr PMIID IID_IPAGEITEMTYPEUTILS = 0x2C38;
constexpr PMIID IID_IPASTEBOARDUTILS = 0x2C3B;
constexpr ImplementationID kFrontDocumentUtilsImpl = 0xF00120;
constexpr ImplementationID kPageItemTypeUtilsImpl = 0xF00121;
constexpr ImplementationID kPasteboardUtilsImpl = 0xF00122;

// Colour groups, swatch naming, path and hierarchy utilities, the active layer.
constexpr PMIID IID_ICOLORGROUPLIST = 0x1F2D;
constexpr PMIID IID_ICOLORGROUPUTILS = 0x1F2E;
constexpr PMIID IID_ISWATCHUTILS = 0x16108;
constexpr PMIID IID_IPATHUTILS = 0x2C39;
constexpr PMIID IID_IHIERARCHYUTILS = 0x2C45;
constexpr PMIID IID_ILAYERUTILS = 0x30C;
constexpr PMIID IID_ICOLORGROUP = 0xF00180;
constexpr PMIID IID_IACTIVELAYER = 0xF00181;
constexpr ImplementationID kColorGroupListImpl = 0xF00180;
constexpr ImplementationID kColorGroupImpl = 0xF00181;
constexpr ImplementationID kColorGroupUtilsImpl = 0xF00182;
constexpr ImplementationID kSwatchUtilsImpl = 0xF00183;
constexpr ImplementationID kPathUtilsImpl = 0xF00184;
constexpr ImplementationID kHierarchyUtilsImpl = 0xF00185;
constexpr ImplementationID kLayerUtilsImpl = 0xF00186;
constexpr ImplementationID kActiveLayerImpl = 0xF00187;
constexpr ClassID kColorGroupBoss = 0xF00180;

// Graphic attributes: the utilities that make them and the attribute objects.
constexpr PMIID IID_IGRAPHICATTRIBUTEUTILS = 0x16D9;
constexpr PMIID IID_IGRAPHICATTRVALUE = 0xF00182;
constexpr ImplementationID kGraphicAttributeUtilsImpl = 0xF00188;
constexpr ImplementationID kGraphicAttrValueImpl = 0xF00189;
constexpr ClassID kGraphicAttrBoss = 0xF00181;

// The session's cap on document files (detail/DocumentFileCap.h).
constexpr PMIID IID_IDOCUMENTFILECAP = 0xF00190;
constexpr ImplementationID kDocumentFileCapImpl = 0xF00190;
