/*
 * Holds the fixed table of tip pages and picks the page to show for a page counter. Each entry
 * pairs an image resource name with its text. The table is built once, as a function-local static,
 * on the first call to tipPages, and every caller gets a reference to that one array. tipPageFor
 * turns the window's 1-based counter into an index and falls back to the first entry for any
 * number it does not accept.
 */
#include "support/tip_pages.h"

namespace calmora::support {

// The static is initialised on the first call only, and C++11 makes that initialisation
// thread-safe. All fields are string literals, so the pointers handed out stay valid for the whole
// run.
const std::array<TipPage, kTipPageCount>& tipPages() {
  // The texts are shown exactly as the product has always shipped them,
  // spelling slips and the double space on the last page included.
  static const std::array<TipPage, kTipPageCount> pages = {{
      {"tip1.png",
       "Welcome to Calmora pro!\nThe use of 'Calmora pro' is very straight forward. It will disable your internal "
       "speakers but keep your earphone works as normal.\nEnforce the app whenever vou are in public area and it "
       "will even mute the startup melody of your Mac!"},
      {"tip2.png",
       "To make 'Calmora pro' working properly, you have to allow its auto start and click Open when it is first "
       "being launched.\nA password is necessary too."},
      {"tip3.png",
       "As your password will be securely saved in macOS keychain, please allow app's accessing of your keychain "
       "whenever asked. You can reach the saved password via searching 'Calmora-Simple' in Keychain Access if you "
       "forgot it."},
      {"tip4.png",
       "This is the screenshot of 'Calmora pro' working under Simplified Menu Mode, users without password can not "
       "quit app and/or change settings. At anytime, key in password will enable your internal speakers and unlock "
       "the access of app's status bar menu."},
      {"tip5.png",
       "Re-launching the mute of speakers is just one click whenever you need. You can reset your password, alert "
       "from menu of Settings and get help or re-open this tip window from Support menu."},
      {"tip6.png",
       "BTW, you really need to set Calmora pro auto launching at every restart in order to make it stopping from "
       "terminating by user."},
      {"tip7.png",
       "If this Mac is for public use, please make sure don't reset the auto launching option, and allow Calmora "
       "'Allow in the Background'. If you don't, there is an alternative way of making it 'auto login', please "
       "read tip from within Support Menu."},
      {"tip8.png",
       "This tip can be easily accessed from Support menu.  Again, thank you for using quorvel's app, and any "
       "feature requests are welcome!\n\nquorvel\nAshford, Connecticut"},
  }};
  // A reference to the static is returned, so callers never copy the table and all of them see the
  // same entries.
  return pages;
}

const TipPage& tipPageFor(std::int32_t pageNumber) {
  // Page n maps to index n - 1. For example, 5 gives index 4 ("tip5.png") and 8 gives index 7, the
  // last entry, so the index never leaves the array.
  if (pageNumber >= 2 && pageNumber <= kTipPageCount) return tipPages()[static_cast<std::size_t>(pageNumber - 1)];
  // This covers 1 (whose entry is index 0 anyway), 0, negative numbers and anything above
  // kTipPageCount, such as 9: each of them shows the welcome page.
  return tipPages()[0];
}

}  // namespace calmora::support
