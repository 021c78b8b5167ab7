#pragma once
// The report of a text attribute: a plug-in's attribute class may carry one
// (IID_IATTRREPORT in its class's interfaces). When the host composes a run
// it makes an attribute object of each class in force on the run that has a
// report, holding the run's value, and calls ReportAttribute with the run's
// drawing style, in ascending class order (host/text/IDrawingStyle.h).
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"
#include "host/text/TextIDs.h"

class IDrawingStyle;

class IAttrReport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IATTRREPORT;
    // This host asks none of these five; a report answers them as it likes.
    virtual bool16 IsParagraphAttribute() const = 0;
    virtual bool16 AffectsComposition() const = 0;
    virtual bool16 AffectsGlyphs() const = 0;
    virtual bool16 DrawsOutsideRun() const = 0;
    virtual int32_t GetReportOrder() const = 0;
    // Called for each composed run: the story's text model and the run's drawing style.
    virtual void ReportAttribute(IPMUnknown* story, IDrawingStyle* style) = 0;
    // Adds to the attribute's description.
    virtual void AppendDescription(PMString* description) const = 0;
    // Neither is asked by this host.
    virtual bool16 IsUserVisible() const = 0;
    virtual bool16 IsObsolete() const = 0;
};
