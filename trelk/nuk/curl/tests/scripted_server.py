"""An HTTP server for the tests. It prints its port, and the path of a request says how it is answered:

/answer?status=206&body=abc&length=9&Header=value   just so; with a length beyond the body it hangs up early
        &framing=close                              no Content-Length (unless a length is given): the end is the close
        &framing=chunked&trailer=Name:+value        chunks of up to two bytes, then the trailer lines
/flaky                                              503 at first, then 200
/stall                                              never
/headers                                            the request's headers; as a proxy, only after a demand for credentials
anything else                                       the method and the body, or the parts of a form
"""
import email
import http.server
import threading
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    flaky_answers = iter([(503, b"busy"), (200, b"done")])

    def answer(self, status, body, length=None, headers=(), framing="length", trailers=()):
        if framing == "chunked":
            self.protocol_version = "HTTP/1.1"  # chunks are unknown to 1.0
            self.close_connection = True
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if framing == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
            self.send_header("Connection", "close")
        if length is not None or framing == "length":
            self.send_header("Content-Length", length or len(body))
        self.end_headers()
        if framing != "chunked":
            self.wfile.write(body)
            return
        for start in range(0, len(body), 2):
            chunk = body[start:start + 2]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
        self.wfile.write(b"0\r\n" + b"".join(line.encode() + b"\r\n" for line in trailers) + b"\r\n")

    def echo(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if self.headers.get_content_type() == "multipart/form-data":
            form = email.message_from_bytes(f"Content-Type: {self.headers['Content-Type']}\n\n".encode() + body)
            parts = [(part.get_param("name", header="Content-Disposition"), part.get_payload()) for part in form.get_payload()]
            body = repr(parts).encode()
        self.answer(200, self.command.encode() + b" " + body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.netloc and "Proxy-Authorization" not in self.headers:
            self.answer(407, b"", headers=[("Proxy-Authenticate", 'Basic realm="test"')])
        elif url.path == "/answer":
            fields = urllib.parse.parse_qsl(url.query)
            asked = dict(fields)
            own = ("status", "body", "length", "framing", "trailer")
            headers = [field for field in fields if field[0] not in own]
            trailers = [value for name, value in fields if name == "trailer"]
            self.answer(int(asked.get("status", 200)), asked.get("body", "").encode(), asked.get("length"), headers,
                        asked.get("framing", "length"), trailers)
        elif url.path == "/flaky":
            self.answer(*next(self.flaky_answers))
        elif url.path == "/stall":
            threading.Event().wait()
        elif url.path == "/headers":
            self.answer(200, str(self.headers).encode())
        else:
            self.echo()

    do_POST = do_PUT = do_PATCH = do_DELETE = do_GET


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_port, flush=True)
server.serve_forever()
