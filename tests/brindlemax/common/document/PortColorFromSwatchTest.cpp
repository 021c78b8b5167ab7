/*
 * Checks that a swatch reference sets the colour of a graphics port, and that a reference or port
 * which cannot be used leaves everything as it was. The port records its operations, so the tests
 * can look at both the resulting colour and whether a colour was set at all.
 */
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/graphics/IGraphicsPort.h"
#include "tests/support/TestDocument.h"

namespace {

class PortColorFromSwatchTest : public TestDocument {
protected:
    InterfacePtr<IGraphicsPort> fPort{NewGraphicsPort()};
};

TEST_F(PortColorFromSwatchTest, PortTakesTheSwatchColour) {
    struct Case {
        const char* swatch;
        int32_t space;
        std::vector<double> values;
    };
    // "None" has no colour values and space 0, but it still counts as a swatch: the port takes it
    // and keeps its UID.
    const Case cases[] = {{"Red", 1, {1, 0, 0}}, {"Cyan", 1, {0, 0.68, 0.94}}, {"None", 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swatch);
        UID uid = FindSwatch(fDB, WideString(c.swatch));
        SetPortColorFromSwatch({fDB, uid}, fPort);
        EXPECT_EQ(fPort->GetColor(), (PortColor{c.space, c.values, uid, {}}));
        EXPECT_EQ(fPort->GetOperations().back().kind, PortOperation::kSetColor);
    }
    SetPortColorFromSwatch(GetDefaultSwatchRef(), fPort);
    EXPECT_EQ(fPort->GetColor().renderingObject, FindSwatch(fDB, WideString("Black")));
}

TEST_F(PortColorFromSwatchTest, NoSwatchOrNoColourInterfacesChangesNothing) {
    SetPortColorFromSwatch({fDB, FindSwatch(fDB, WideString("Blue"))}, fPort);
    const PortColor blue = fPort->GetColor();
    // The count is compared too, because setting the same blue again would not show in the colour.
    const size_t recorded = fPort->GetOperations().size();
    // In turn: an invalid reference, a UID the database does not hold, a page item that is no
    // swatch, and a UID without a database.
    const UIDRef notSwatches[] = {kInvalidUIDRef, {fDB, 999999}, Rect({0, 0, 10, 10}), {nullptr, 5}};
    for (const UIDRef& ref : notSwatches) SetPortColorFromSwatch(ref, fPort);
    SetPortColorFromSwatch({fDB, FindSwatch(fDB, WideString("Red"))}, nullptr);
    EXPECT_EQ(fPort->GetColor(), blue);
    EXPECT_EQ(fPort->GetOperations().size(), recorded);
}

}  // namespace
