#pragma once
// What a call to the host gives back: the host's error number (an errno
// value, 0 for success) and, for a call that gives something, the thing.
// A failure always carries a number: one named with 0 is EIO, so that no
// failure can pass for a success. A refusal the host layer made itself
// carries its reason as well: words that say what the bare number would not
// (a link not followed, a device where a file belongs).
#include <cerrno>
#include <memory>
#include <string>
#include <utility>

namespace dvbullet {

// The outcome of a call that gives nothing back. Most carry no reason, and
// cost no more than their number to pass on.
class [[nodiscard]] HostStatus {
public:
    HostStatus() = default;  // success
    HostStatus(const HostStatus& other) : error_(other.error_) {
        if (other.reason_) reason_ = CopyOf(*other.reason_);
    }
    HostStatus(HostStatus&&) noexcept = default;
    HostStatus& operator=(const HostStatus& other) {
        if (this != &other) *this = HostStatus(other);
        return *this;
    }
    HostStatus& operator=(HostStatus&&) noexcept = default;
    ~HostStatus() = default;

    int error() const { return error_; }
    bool ok() const { return error_ == 0; }
    explicit operator bool() const { return ok(); }
    // Why the host layer refused, empty where the error number says it.
    const std::string& reason() const { return reason_ ? *reason_ : NoReason(); }

    friend HostStatus HostFailure(int error);
    friend HostStatus HostFailure(int error, const std::string& reason);

private:
    static std::unique_ptr<std::string> CopyOf(const std::string& reason);
    static const std::string& NoReason();

    int error_ = 0;
    std::unique_ptr<std::string> reason_;
};

// A failure with the host's error number `error`.
inline HostStatus HostFailure(int error) {
    HostStatus status;
    status.error_ = error != 0 ? error : EIO;
    return status;
}

// The same with `reason` for it (none when empty).
inline HostStatus HostFailure(int error, const std::string& reason) {
    HostStatus status = HostFailure(error);
    if (!reason.empty()) status.reason_ = HostStatus::CopyOf(reason);
    return status;
}

// `status`, a failure given `reason` where it has none of its own: the
// nearer reason stays.
inline HostStatus WithReason(const HostStatus& status, const std::string& reason) {
    if (status || !status.reason().empty()) return status;
    return HostFailure(status.error(), reason);
}

// The failure errno names: for a host call that just failed with errno set.
inline HostStatus HostFailureFromErrno() { return HostFailure(errno); }

// A value, or the failure that left none.
template <typename T>
class [[nodiscard]] HostResult {
public:
    // A success, given as its value; a failure, given as its status (a
    // status of success here is no value, and so EIO).
    HostResult(T value) : value_(std::move(value)) {}
    HostResult(const HostStatus& failure) : status_(failure.ok() ? HostFailure(EIO) : failure) {}

    int error() const { return status_.error(); }
    const std::string& reason() const { return status_.reason(); }
    bool ok() const { return status_.ok(); }
    explicit operator bool() const { return ok(); }
    HostStatus status() const { return status_; }

    // The value of a success (a default one for a failure).
    T& value() { return value_; }
    const T& value() const { return value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    // The value of a success, `fallback` for a failure.
    T valueOr(T fallback) const { return ok() ? value_ : std::move(fallback); }

private:
    T value_{};
    HostStatus status_;
};

// The outcome of either kind of call, without its value.
inline const HostStatus& StatusOf(const HostStatus& status) { return status; }
template <typename T>
HostStatus StatusOf(const HostResult<T>& result) {
    return result.status();
}

// The outcome an error number names: success for 0.
inline HostStatus HostStatusOfError(int error) { return error == 0 ? HostStatus() : HostFailure(error); }

// The outcome of a host call just made the POSIX way: a result below 0, with
// errno set, is a failure; any other gives nothing, or gives the result.
inline HostStatus HostStatusOfCall(long result) {
    return result >= 0 ? HostStatus() : HostFailureFromErrno();
}
inline HostResult<long> HostResultOfCall(long result) {
    if (result < 0) return HostFailureFromErrno();
    return result;
}

}  // namespace dvbullet
