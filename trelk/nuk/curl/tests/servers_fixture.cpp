#include "trelk/nuk/curl/tests/servers_fixture.h"

#include <netinet/in.h>
#include <unistd.h>

#include <stdexcept>

#include "testing/files.h"
#include "testing/wait_until.h"

namespace brenvox_testing {
namespace {

// Another process may take the port before the caller does.
std::string free_port() {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t size = sizeof address;
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool found = bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(probe);
    return found ? std::to_string(ntohs(address.sin_port)) : throw std::runtime_error("no free port");
}

constexpr const char* NGINX_PREAMBLE = R"(daemon off; pid nginx.pid; error_log stderr; worker_processes 4;
events {}
http {
    access_log off; sendfile on;
    client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .; uwsgi_temp_path .; scgi_temp_path .;
    ssl_certificate certificate.pem; ssl_certificate_key key.pem;
)";

}  // namespace

NGINX::NGINX(const std::string& server_directives) {
    output_of({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj",
               "/CN=test", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", m_work / "key.pem", "-out",
               certificate()});
    const std::string user = geteuid() == 0 ? "user root;\n" : "";  // or the workers could not enter the directories

    for (int attempts_left = 5; attempts_left > 0; --attempts_left) {
        m_port = free_port();
        m_tls_port = free_port();
        write_file(m_work / "nginx.conf", user + NGINX_PREAMBLE + "server { listen 127.0.0.1:" + m_port +
                                              "; listen 127.0.0.1:" + m_tls_port + " ssl; root " + m_root.path() +
                                              "; " + server_directives + " } }");
        m_process = std::make_unique<CHILD_PROCESS>(
            std::vector<std::string>{"nginx", "-e", "stderr", "-p", m_work.path(), "-c", m_work / "nginx.conf"});
        // It writes the file once it listens.
        if (wait_until([&] { return file_exists(m_work / "nginx.pid") || !m_process->is_running(); }) &&
            m_process->is_running()) {
            return;
        }
    }
    throw std::runtime_error("nginx does not start: " + m_process->err());
}

SCRIPTED_SERVER::SCRIPTED_SERVER() : m_process({"python3", source_file("trelk/nuk/curl/tests/scripted_server.py")}) {
    if (!m_process.wait_for_output("\n")) {
        throw std::runtime_error("the scripted server does not start: " + m_process.err());
    }
    m_url = "http://127.0.0.1:" + std::to_string(std::stoi(m_process.out()));
}

CHECKING_PROXY::CHECKING_PROXY(const std::string& user, const std::string& password)
    : m_process({"python3", source_file("trelk/nuk/curl/tests/checking_proxy.py"), user, password}) {
    if (!m_process.wait_for_output("\n")) {
        throw std::runtime_error("the checking proxy does not start: " + m_process.err());
    }
    m_address = "127.0.0.1:" + std::to_string(std::stoi(m_process.out()));
}

PROXY_SERVER::PROXY_SERVER(const std::string& user, const std::string& password) {
    for (int attempts_left = 5; attempts_left > 0; --attempts_left) {
        m_port = free_port();
        write_file(m_work / "proxy.conf",
                   "Listen 127.0.0.1\nPort " + m_port + "\nBasicAuth " + user + ' ' + password + '\n');
        m_process =
            std::make_unique<CHILD_PROCESS>(std::vector<std::string>{"tinyproxy", "-d", "-c", m_work / "proxy.conf"});
        if (m_process->wait_for_output("Accepting connections")) {
            return;
        }
    }
    throw std::runtime_error("tinyproxy does not start: " + m_process->err());
}

}  // namespace brenvox_testing
