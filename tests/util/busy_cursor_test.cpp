/*
 * Checks that a BusyCursor turns the hourglass on when made and off when it goes, and that an
 * early Stop turns it off just once, by recording every SetBusy call in a fake UserInterface.
 */
#include "util/busy_cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

// Records only the changes of the hourglass.
class HourglassUi : public UserInterface {
 public:
  // Each SetBusy argument in call order, so a second off would show as a second false.
  std::vector<bool> busy;

  std::optional<std::filesystem::path> ChooseExchangeFile(const std::filesystem::path&) override {
    return std::nullopt;
  }
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
  void SetBusy(bool on) override { busy.push_back(on); }
};

TEST(BusyCursor, IsOnForItsLifetimeAndGoesOnlyOnceWhenStoppedEarlier) {
  HourglassUi ui;
  {
    BusyCursor busy(ui);
    EXPECT_EQ(ui.busy, std::vector<bool>{true});
  }
  EXPECT_EQ(ui.busy, (std::vector<bool>{true, false}));

  ui.busy.clear();
  {
    BusyCursor busy(ui);
    busy.Stop();
    EXPECT_EQ(ui.busy, (std::vector<bool>{true, false}));  // off before a message is shown
    busy.Stop();
  }
  EXPECT_EQ(ui.busy, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tv
