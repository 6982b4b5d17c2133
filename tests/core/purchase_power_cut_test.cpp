// A purchase through the wallet, as the store makes one (coins paid, the item added to the
// unlocked list, equipped by index and name, in one transaction), survives a power cut at every
// step of the disk: cut after any write, rename or folder sync, what is read back at the next
// start is a state before or after a whole purchase, never coins paid without the item or the
// item without its coins.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/wallet.h"
#include "engine/prefs/file_system.h"
#include "engine/prefs/prefs.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace AppCore {
namespace {

namespace fs = std::filesystem;

// Lets the first `steps` disk steps through; at the next the power goes: a file being written
// gets only its first half (no fsync came), and nothing after that reaches the disk.
class PowerCutFileSystem final : public engine::PrefsFileSystem {
public:
    explicit PowerCutFileSystem(int steps) : left_(steps) {}

    bool Cut() const { return left_ < 0; }

    std::error_code CreateDirectories(const fs::path& dir) override {
        return Step() ? real_->CreateDirectories(dir) : Off();
    }
    std::error_code WriteFileSynced(const fs::path& file, std::string_view bytes) override {
        if (Step()) return real_->WriteFileSynced(file, bytes);
        if (left_ == -1) real_->WriteFileSynced(file, bytes.substr(0, bytes.size() / 2));
        return Off();
    }
    std::error_code Rename(const fs::path& from, const fs::path& to) override {
        return Step() ? real_->Rename(from, to) : Off();
    }
    std::error_code SyncDirectory(const fs::path& dir) override {
        return Step() ? real_->SyncDirectory(dir) : Off();
    }

private:
    // True while the power is on; counts the step.
    bool Step() { return left_-- > 0; }
    static std::error_code Off() { return std::make_error_code(std::errc::io_error); }

    std::shared_ptr<engine::PrefsFileSystem> real_ = engine::RealPrefsFileSystem();
    int left_;
};

struct Item {
    int index;
    const char* name;
    int price;
};
constexpr int kCoins = 300;
constexpr Item kItems[] = {{3, "green", 80}, {5, "violet", 150}};

// Buys `item` as the store does: one transaction around the payment and the item.
void Buy(engine::Prefs& prefs, const Item& item) {
    engine::PrefsTransaction purchase(prefs);
    ASSERT_TRUE(Wallet(prefs).Pay(item.price));
    prefs.SetString("TrailList", prefs.GetString("TrailList") + "," + std::to_string(item.index));
    prefs.SetInt("TrailIndex", item.index);
    prefs.SetString("tail_color", item.name);
    prefs.Save();
}

TEST(PurchasePowerCut, EveryCutLeavesWholePurchasesOnDisk) {
    const test_support::LogCapture log;  // the failed saves after the cut are reported
    const test_support::ScratchDir scratch;
    for (int steps = 0;; ++steps) {
        SCOPED_TRACE("power cut after " + std::to_string(steps) + " disk steps");
        const fs::path dir = scratch.Path() / std::to_string(steps);
        const auto disk = std::make_shared<PowerCutFileSystem>(steps);
        {
            engine::Prefs prefs(dir, disk);
            prefs.SetInt(std::string(kMoneyKey), kCoins);
            prefs.SetString("TrailList", "0");
            prefs.SetInt("TrailIndex", 0);
            prefs.SetString("tail_color", "blue");
            prefs.Save();
            prefs.Flush();
            for (const Item& item : kItems) {
                Buy(prefs, item);
                prefs.Flush();
            }
        }
        // The next start reads what reached the disk (the file, or its backup when the file is
        // damaged): nothing, or a whole state.
        engine::Prefs after(dir);
        if (after.HasKey(std::string(kMoneyKey))) {
            const std::string owned = after.GetString("TrailList");
            int paid = 0;
            bool equippedOwned = after.GetInt("TrailIndex") == 0;
            for (const Item& item : kItems) {
                const bool has = owned.find("," + std::to_string(item.index)) != std::string::npos;
                paid += has ? item.price : 0;
                if (after.GetInt("TrailIndex") == item.index) {
                    equippedOwned = has;
                    EXPECT_EQ(after.GetString("tail_color"), item.name);
                }
            }
            EXPECT_EQ(after.GetInt(std::string(kMoneyKey)) + paid, kCoins) << "owned: " << owned;
            EXPECT_TRUE(equippedOwned) << "equipped " << after.GetInt("TrailIndex") << ", owned: " << owned;
        }
        if (!disk->Cut()) {
            // The power held through every step: both purchases are on disk.
            EXPECT_EQ(after.GetInt(std::string(kMoneyKey)), kCoins - 80 - 150);
            EXPECT_GT(steps, 8) << "three saves take more steps than that";
            break;
        }
    }
}

}  // namespace
}  // namespace AppCore
