#include "sandbox/platform/members.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "sandbox/platform_ticket.h"

namespace sandbox::Members {
namespace {

constexpr int64_t kFirstNumber = 100'000'000'000;
constexpr uint64_t kNumberRange = 900'000'000'000;

struct DeviceRecord {
    int64_t guest = kNobody;
    // The login tickets of the members that this device has been, under their numbers: the platform's word that the
    // device is that member. Another player's device of this machine has no need of them.
    OrderedMap<std::string, std::string> tickets;
    FIELDS(guest, tickets)
};

struct Directory {
    List<int64_t> members;
    OrderedMap<std::string, int64_t> holders;
    // The tickets of the members that hold a social account, under their numbers: any device that shares the directory
    // becomes such a member by logging in with its account.
    OrderedMap<std::string, std::string> tickets;
    FIELDS(members, holders, tickets)
};

// Not in the preferences, which are the game's to delete.
Files::Path DeviceFile() {
    return Device::DataFolder() / "platform_device.json";
}

Files::Path DirectoryFile() {
    const std::string& shared = Settings::Get("sandbox_platform_folder");
    return (shared.empty() ? Device::DataFolder() : Files::Path(shared)) / "platform_members.json";
}

// Devices that share the directory change it one at a time, so that two made at once never get one number: each reads
// it again under the lock, with what the others have added. Held until the object goes.
class DirectoryLock {
public:
    DirectoryLock() {
        const Files::Path file = DirectoryFile().string() + ".lock";
        if (const std::error_code error = Files::CreateFolder(file.parent_path()))
            throw std::runtime_error(file.string() + " cannot be made: " + error.message());
        m_file = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_file < 0) throw std::runtime_error(file.string() + " cannot be opened");
        while (flock(m_file, LOCK_EX) != 0)
            if (errno != EINTR) {
                close(m_file);
                throw std::runtime_error(file.string() + " cannot be locked");
            }
    }
    ~DirectoryLock() { close(m_file); }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int m_file = -1;
};

// A damaged file is never written over: that would cut players off from their accounts.
template <class Record>
Record Load(const Files::Path& file) {
    if (!Files::IsFile(file)) return {};
    const Ref<Record> record = Json::Read<Record>(Files::Read(file).value_or(""));
    if (!record) throw std::runtime_error(file.string() + " cannot be read");
    return *record;
}

template <class Record>
void Save(const Files::Path& file, const Record& record) {
    if (const std::error_code error = Files::Write(file, Json::Write(record), Files::Access::OwnerOnly))
        throw std::runtime_error(file.string() + " cannot be written: " + error.message());
}

}  // namespace

int64_t Guest() {
    auto device = Load<DeviceRecord>(DeviceFile());
    if (device.guest == kNobody) {
        device.guest = Create();
        Save(DeviceFile(), device);
    }
    return device.guest;
}

// Seeded by the clock: devices that share no directory still differ, and a play-through repeats.
int64_t Create() {
    const DirectoryLock lock;
    auto directory = Load<Directory>(DirectoryFile());
    RandomSource source(static_cast<uint64_t>(Time::UnixSeconds() * 1000));
    int64_t member = kNobody;
    do {
        member = kFirstNumber + static_cast<int64_t>(source.Bits() % kNumberRange);
    } while (directory.members.Contains(member));
    directory.members.Add(member);
    Save(DirectoryFile(), directory);
    return member;
}

int64_t HolderOf(const std::string& socialAccount) {
    return Load<Directory>(DirectoryFile()).holders.At(socialAccount, kNobody);
}

namespace {

bool HoldsAnAccount(const Directory& directory, int64_t member) {
    for (const auto& [account, holder] : directory.holders)
        if (holder == member) return true;
    return false;
}

}  // namespace

// From the device's own file; else from the directory, where a member that holds an account keeps it, or where a
// directory of an earlier version kept every member's, which goes from there unless the member holds an account.
std::string TicketOf(int64_t member) {
    const std::string key = std::to_string(member);
    auto device = Load<DeviceRecord>(DeviceFile());
    if (const std::string ticket = device.tickets.At(key, ""); !ticket.empty()) return ticket;
    const DirectoryLock lock;
    auto directory = Load<Directory>(DirectoryFile());
    std::string ticket = directory.tickets.At(key, "");
    const bool moves = !ticket.empty() && !HoldsAnAccount(directory, member);
    if (ticket.empty()) ticket = NewTicket();
    device.tickets[key] = ticket;
    Save(DeviceFile(), device);
    if (moves) {
        directory.tickets.Remove(key);
        Save(DirectoryFile(), directory);
    }
    return ticket;
}

// The member's ticket goes into the directory with its account, for the other devices that log in with that account.
void Link(const std::string& socialAccount, int64_t member) {
    const DirectoryLock lock;
    auto directory = Load<Directory>(DirectoryFile());
    directory.holders[socialAccount] = member;
    const std::string key = std::to_string(member);
    if (directory.tickets.At(key, "").empty()) {
        const std::string own = Load<DeviceRecord>(DeviceFile()).tickets.At(key, "");
        directory.tickets[key] = own.empty() ? NewTicket() : own;
    }
    Save(DirectoryFile(), directory);
}

}  // namespace sandbox::Members
