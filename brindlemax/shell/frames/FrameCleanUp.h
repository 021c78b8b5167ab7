#pragma once
// Frame and page clean-up: delete the text frames that show no text, fit the
// last frame of every overset story to its text, turn the two-page spreads
// of the pages chosen in the pages panel into single pages, and give a page
// the size of the selected item. Statuses: 0 success, 1 failure (nothing
// to work on, a missing interface, a cancelled bar), or a host command's own
// code; the caller's command sequence rolls back on failure.
#include <cstdint>

int32_t RemoveEmptyFrames();
int32_t FitOverflowingFrames();
// Spread commands 0x508 (move the second page into a new spread) and 0x509
// (arrange the pages of both spreads from their left edges) per two-page
// spread; a spread of more than two pages fails.
int32_t MakeSinglePageSpreads();
// The page under the centre of the first selected item takes the item's size
// (its top-left corner kept), and the items on that page move together so
// that the item covers the page.
int32_t FitPageToItem();
