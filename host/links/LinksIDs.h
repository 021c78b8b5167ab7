#pragma once
#include "host/base/IDs.h"

// IDs of graphics in documents and of placing files. Host numbers where the
// plug-ins name them; private ones at 0xF56000 and above.

// Interfaces.
constexpr PMIID IID_ISTOREDDATA = 0x130;
constexpr PMIID IID_IPLACEDATA = 0x2C02;
constexpr PMIID IID_IIMPORTDATA = 0x7307;
constexpr PMIID IID_IEMBEDDEDGRAPHIC = 0x8C13;
constexpr PMIID IID_IURIUTILS = 0x16204;
constexpr PMIID IID_ILINKEDGRAPHIC = 0xF56000;
constexpr PMIID IID_IEXCELIMPORTPREFERENCES = 0xF56001;  // on the application

// Implementations.
constexpr ImplementationID kStoredDataImpl = 0xF56000;
constexpr ImplementationID kEmbeddedGraphicImpl = 0xF56001;
constexpr ImplementationID kLinkedGraphicImpl = 0xF56002;
constexpr ImplementationID kPlaceDataImpl = 0xF56003;
constexpr ImplementationID kImportDataImpl = 0xF56004;
constexpr ImplementationID kImportAndPlaceCmdImpl = 0xF56005;
constexpr ImplementationID kURIUtilsImpl = 0xF56006;
constexpr ImplementationID kGraphicFrameNoTextImpl = 0xF56007;
constexpr ImplementationID kExcelImportPreferencesImpl = 0xF56008;

// Boss classes. Embedded graphics are of the class of their kind; a graphic
// placed from a file (a linked one) is of one class whatever its kind.
constexpr ClassID kImageItemBoss = 0x1702;
constexpr ClassID kPDFItemBoss = 0x2501;
constexpr ClassID kEPSItemBoss = 0x6601;
constexpr ClassID kWMFItemBoss = 0x6603;
constexpr ClassID kImportAndPlaceCmdBoss = 0x7312;
constexpr ClassID kLinkedGraphicItemBoss = 0xF56000;
constexpr ClassID kStoredDataBoss = 0xF56001;
