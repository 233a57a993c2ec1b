// Real servers on loopback, each of which ends with its object.
#pragma once

#include <memory>
#include <string>

#include "testing/child_process.h"
#include "testing/scratch_directory.h"

namespace brenvox_testing {

// Serves root(), plain and over TLS with a self-signed certificate for 127.0.0.1. The URLs end in '/'.
class NGINX {
public:
    explicit NGINX(const std::string& server_directives = "");

    const SCRATCH_DIRECTORY& root() const { return m_root; }
    std::string certificate() const { return m_work / "certificate.pem"; }
    std::string url() const { return "http://127.0.0.1:" + m_port + '/'; }
    std::string tls_url(const std::string& host = "127.0.0.1") const {
        return "https://" + host + ':' + m_tls_port + '/';
    }

private:
    SCRATCH_DIRECTORY m_root;
    SCRATCH_DIRECTORY m_work;
    std::string m_port;
    std::string m_tls_port;
    std::unique_ptr<CHILD_PROCESS> m_process;
};

// tinyproxy, demanding Basic authentication. It takes only letters and digits as credentials.
class PROXY_SERVER {
public:
    PROXY_SERVER(const std::string& user, const std::string& password);

    std::string address() const { return "127.0.0.1:" + m_port; }

private:
    SCRATCH_DIRECTORY m_work;
    std::string m_port;
    std::unique_ptr<CHILD_PROCESS> m_process;
};

// checking_proxy.py, demanding Basic authentication with exactly these credentials, whatever characters they hold.
// It tunnels to https servers and forwards requests to http ones.
class CHECKING_PROXY {
public:
    CHECKING_PROXY(const std::string& user, const std::string& password);

    std::string address() const { return m_address; }

private:
    CHILD_PROCESS m_process;
    std::string m_address;
};

// scripted_server.py, which echoes requests and misbehaves on demand.
class SCRIPTED_SERVER {
public:
    SCRIPTED_SERVER();

    // Without a closing '/'.
    const std::string& url() const { return m_url; }

private:
    CHILD_PROCESS m_process;
    std::string m_url;
};

}  // namespace brenvox_testing
