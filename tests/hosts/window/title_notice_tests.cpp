// A notice in the window's title: in front of the title for five seconds,
// then the title back, once; a newer notice takes the older one's place.

#include "hosts/window/title_notice.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

TEST(TitleNotice, ShownFiveSecondsThenTheTitleComesBackOnce) {
    TitleNotice notice;
    EXPECT_FALSE(notice.expire(0)) << "nothing shown, nothing to put back";
    EXPECT_EQ(notice.msLeft(0, 1000), 1000u);
    EXPECT_EQ(notice.show("Printed to MIRAVELT-20250101-120000.PRN", "CAT.PIC - MIRAVELT", 10000),
              "Printed to MIRAVELT-20250101-120000.PRN - CAT.PIC - MIRAVELT");
    // A wait for input ends when the title is due back, however long it would have been.
    EXPECT_EQ(notice.msLeft(10000, 1000), 1000u);
    EXPECT_EQ(notice.msLeft(14500, 1000), 500u);
    EXPECT_FALSE(notice.expire(14999));
    EXPECT_TRUE(notice.expire(15000));
    EXPECT_FALSE(notice.expire(15001)) << "put back once";
    EXPECT_EQ(notice.msLeft(15001, 1000), 1000u);

    // A second printout within the five seconds: its notice has its own five.
    notice.show("Printed to office", "MIRAVELT", 20000);
    EXPECT_EQ(notice.show("Not printed: office refuses jobs", "MIRAVELT", 23000),
              "Not printed: office refuses jobs - MIRAVELT");
    EXPECT_FALSE(notice.expire(25000));
    EXPECT_EQ(notice.msLeft(27999, 1000), 1u);
    EXPECT_TRUE(notice.expire(28000));
}

} // namespace
} // namespace miravelt
