#include <gtest/gtest.h>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/IInkList.h"
#include "host/document/IRenderingObject.h"
#include "host/document/ISwatchData.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/DocumentFile.h"

namespace {

// The rendering object and ink list read the swatch's own data: a change of
// the swatch shows through them at once, and nothing new is stored.
TEST(SwatchColorTest, ViewsFollowTheSwatchDataAndStoreNothing) {
    Host host;
    IDocument* document = GetDocumentList()->NewDocument(WideString("Test"), 600, 800);
    IDataBase* db = GetDataBase(document);
    const std::string before = CanonicalDump(db);
    UIDRef red{db, FindSwatch(db, WideString("Red"))};
    InterfacePtr<IRenderingObject> rendering(Instantiate<IRenderingObject>(red));
    InterfacePtr<IInkList> inks(Instantiate<IInkList>(red));
    ASSERT_TRUE(rendering && inks);
    EXPECT_EQ(rendering->GetRenderingUID(), red.GetUID());
    EXPECT_EQ(rendering->GetName(), WideString("Red"));
    EXPECT_TRUE(inks->GetInkUIDs().IsEmpty());
    EXPECT_EQ(inks->GetInkUIDs().GetDataBase(), db);
    EXPECT_EQ(CanonicalDump(db), before);

    InterfacePtr<ISwatchData>(Instantiate<ISwatchData>(red))
        ->Set(WideString("Crimson"), ISwatchData::kRGB, {0.8, 0, 0});
    EXPECT_EQ(rendering->GetName(), WideString("Crimson"));
}

}  // namespace
