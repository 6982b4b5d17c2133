#pragma once
// Internet reachability, measured by fetching a well-known web page (the probe).
//
// The monitor checks once, blocking, when it starts, and then keeps checking without blocking,
// about once a second, for the whole run. The answer is IsHasConnection(); the event
// OnChangeInternetAvailability is raised after the first check and then on every change.
// The probe address and time-outs are Game::ServiceSettings (services/service_settings.h).

#include <string>

#include "engine/event/event.h"
#include "engine/object/component.h"
#include "engine/routine/routine.h"

class InternetConnetction : public engine::Component {
public:
    /// The running monitor, or nullptr when there is none.
    static InternetConnetction* Instance();

    /// The last answer: the probe was fetched. False until the first check.
    bool IsHasConnection() const { return isHasConnection_; }

    /// Raised after the instant check (whatever its answer) and after each periodic check that
    /// changed the answer.
    engine::Event<> OnChangeInternetAvailability;

    /// Fetches the probe now, blocking the caller up to the probe time-outs; sets
    /// IsHasConnection, raises OnChangeInternetAvailability and returns the answer.
    bool CheckInternetAvailabilityInstant();

    /// Fetches `url` (blocking) and returns the first 80 characters of its body, padded with
    /// zero characters to 80, when the status is 200 to 298; an empty text for any other
    /// status, for any failure, and at once when the run is offline.
    std::string GetHtmlFromUri(const std::string& url);

    /// Endless routine: one CheckInternetConnection after the other.
    engine::Routine MonitorInternetConnection();
    /// Routine of one periodic check: sends a request for the probe and waits for it in whole
    /// seconds of scaled time, at most 8; connected when it answered in time without an error.
    /// Raises OnChangeInternetAvailability only when the answer changes.
    engine::Routine CheckInternetConnection();

    void Awake() override;
    void Start() override;

private:
    void SetConnection(bool connected);
    void RaiseChange();

    bool isHasConnection_ = false;
};
