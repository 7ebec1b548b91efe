#pragma once
// A desktop session of the test's own: an X session manager (XSMP over ICE)
// that a program started with SESSION_MANAGER = address() registers with, and
// that ends the session as a desktop's log-out does: every client is told to
// save itself for a shutdown, and told to die once it has. One manager a test
// program: the SM library keeps its callbacks for the whole process.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace wb::testing {

class SessionManager {
public:
    SessionManager() {
        // A connection that breaks is closed here, not the end of the test
        // program (ICE's own handler exits, and a write to a client gone
        // raises SIGPIPE).
        IceSetIOErrorHandler([](IceConn) {});
        signal(SIGPIPE, SIG_IGN);
        char error[256] = "";
        if (!SmsInitialize("wb-test", "1", &SessionManager::newClient, this, &SessionManager::anyHost, sizeof error,
                           error))
            return;
        int count = 0;
        if (!IceListenForConnections(&count, &listeners_, sizeof error, error)) return;
        listenerCount_ = count;
        for (int i = 0; i < count; ++i) IceSetHostBasedAuthProc(listeners_[i], &SessionManager::anyHost);
        char* ids = IceComposeNetworkIdList(count, listeners_);
        address_ = ids;
        std::free(ids);
    }
    ~SessionManager() {
        for (Client& c : clients_) IceCloseConnection(c.ice);
        if (listeners_) IceFreeListenObjs(listenerCount_, listeners_);
    }
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    // The value of SESSION_MANAGER for the session's programs; empty when the
    // manager could not listen.
    const std::string& address() const { return address_; }
    int registered() const { return registered_; }
    int savedForShutdown() const { return saved_; }

    // Takes connections and messages until `done` holds or `limit` has passed.
    bool serve(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            std::vector<pollfd> fds;
            for (int i = 0; i < listenerCount_; ++i)
                fds.push_back({IceGetListenConnectionNumber(listeners_[i]), POLLIN, 0});
            for (const Client& c : clients_) fds.push_back({IceConnectionNumber(c.ice), POLLIN, 0});
            if (poll(fds.data(), fds.size(), int(std::min<long>(left.count(), 50))) <= 0) continue;
            for (int i = 0; i < listenerCount_; ++i)
                if (fds[i].revents & POLLIN) accept(listeners_[i]);
            for (std::size_t i = listenerCount_; i < fds.size(); ++i)
                if (fds[i].revents & (POLLIN | POLLHUP)) process(fds[i].fd);
        }
        return true;
    }

    // The log-out: each client saves itself for a shutdown, without asking the user.
    void endSession() {
        for (const Client& c : clients_)
            if (c.sms) SmsSaveYourself(c.sms, SmSaveBoth, True, SmInteractStyleNone, False);
    }

private:
    struct Client {
        IceConn ice = nullptr;
        SmsConn sms = nullptr;
    };

    void accept(IceListenObj listener) {
        IceAcceptStatus status;
        IceConn ice = IceAcceptConnection(listener, &status);
        if (!ice) return;
        while (IceConnectionStatus(ice) == IceConnectPending)
            if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) break;
        if (IceConnectionStatus(ice) != IceConnectAccepted)
            IceCloseConnection(ice);
        else if (!client(ice))
            clients_.push_back({ice, nullptr});
    }

    void process(int fd) {
        for (std::size_t i = 0; i < clients_.size(); ++i) {
            if (IceConnectionNumber(clients_[i].ice) != fd) continue;
            if (IceProcessMessages(clients_[i].ice, nullptr, nullptr) == IceProcessMessagesIOError) {
                IceCloseConnection(clients_[i].ice);
                clients_.erase(clients_.begin() + long(i));
            }
            return;
        }
    }

    Client* client(IceConn ice) {
        for (Client& c : clients_)
            if (c.ice == ice) return &c;
        return nullptr;
    }

    static Bool anyHost(char*) { return True; }

    static Status newClient(SmsConn sms, SmPointer self, unsigned long* mask, SmsCallbacks* callbacks, char**) {
        auto* manager = static_cast<SessionManager*>(self);
        if (Client* c = manager->client(SmsGetIceConnection(sms)))
            c->sms = sms;
        else
            manager->clients_.push_back({SmsGetIceConnection(sms), sms});
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
                SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
                SmsGetPropertiesProcMask;
        callbacks->register_client = {&SessionManager::registerClient, self};
        callbacks->interact_request = {[](SmsConn c, SmPointer, int) { SmsInteract(c); }, self};
        callbacks->interact_done = {[](SmsConn, SmPointer, Bool) {}, self};
        callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}, self};
        callbacks->save_yourself_phase2_request = {[](SmsConn c, SmPointer) { SmsSaveYourselfPhase2(c); }, self};
        callbacks->save_yourself_done = {&SessionManager::savedYourself, self};
        callbacks->close_connection = {[](SmsConn c, SmPointer, int count, char** reasons) {
                                           SmFreeReasons(count, reasons);
                                           SmsCleanUp(c);
                                       },
                                       self};
        callbacks->set_properties = {[](SmsConn, SmPointer, int count, SmProp** props) {
                                         for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
                                         std::free(props);
                                     },
                                     self};
        callbacks->delete_properties = {[](SmsConn, SmPointer, int count, char** names) {
                                            for (int i = 0; i < count; ++i) std::free(names[i]);
                                            std::free(names);
                                        },
                                        self};
        callbacks->get_properties = {[](SmsConn c, SmPointer) { SmsReturnProperties(c, 0, nullptr); }, self};
        return 1;
    }

    static Status registerClient(SmsConn sms, SmPointer self, char* previousId) {
        std::free(previousId);
        char* id = SmsGenerateClientID(sms);
        const Status ok = SmsRegisterClientReply(sms, id);
        std::free(id);
        ++static_cast<SessionManager*>(self)->registered_;
        return ok;
    }

    // The client has saved itself for the shutdown: it is told to die.
    static void savedYourself(SmsConn sms, SmPointer self, Bool) {
        ++static_cast<SessionManager*>(self)->saved_;
        SmsDie(sms);
    }

    IceListenObj* listeners_ = nullptr;
    int listenerCount_ = 0;
    std::string address_;
    std::vector<Client> clients_;
    int registered_ = 0;
    int saved_ = 0;
};

}  // namespace wb::testing
