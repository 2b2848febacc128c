"""How the script cuts the byte stream into requests and writes its replies:
every framing fault is answered; a request object split, too large or not
UTF-8 leaves the connection working, while bytes that do not start a request
object end it, so nothing that follows them is run."""

import json
import math
import unittest

from harness import HostTestCase, error


def echo(surface, params):
    return {"params": params}


def hello_works(test, client):
    test.assertEqual("TessivaLive", client.result("hello")["bridge"])


class FramingTest(HostTestCase):

    def test_two_requests_in_one_packet_are_answered_in_order(self):
        client = self.client()
        client.send(json.dumps({"type": "remap_tracks", "params": {}}) +
                    json.dumps({"type": "hello", "params": {}}))
        first, second = client.read_reply(), client.read_reply()
        self.assertIn("epoch", first["result"])
        self.assertEqual("TessivaLive", second["result"]["bridge"])

    def test_request_split_inside_a_character_is_answered_once(self):
        client = self.client()
        with self.commands(echo_params=echo):
            data = json.dumps({"type": "echo_params", "params": {"name": "Caf\u00e9 \u266b"}},
                              ensure_ascii=False).encode("utf-8")
            cut = data.index("\u00e9".encode("utf-8")) + 1  # between the two bytes of e-acute
            client.send(data[:cut])
            self.assertTrue(client.silent_for(0.3))
            client.send(data[cut:])
            reply = client.read_reply()
            self.assertEqual("Caf\u00e9 \u266b", reply["result"]["params"]["name"])
            self.assertTrue(client.silent_for(0.3))
        # every reply is ASCII: other characters go escaped
        client.raw[-1].decode("ascii")
        self.assertIn(b"\\u00e9", client.raw[-1])

    def test_an_object_never_completed_is_held_until_it_is_too_large(self):
        limit = self.module.MAX_REQUEST_BYTES
        client = self.client()
        client.send("{" + "x" * (limit - 1))  # exactly the limit: still held
        self.assertTrue(client.silent_for(0.5))
        client.send("x")
        self.assertEqual(error("Request too large"), client.read_reply())
        hello_works(self, client)

    def test_invalid_utf8_is_answered_then_the_next_request_is_served(self):
        client = self.client()
        client.send(b'{"type": "hello", "params": {"x": "\xff\xfe"}}')
        self.assertEqual(error("Request is not UTF-8"), client.read_reply())
        hello_works(self, client)

    def test_values_that_are_not_request_objects_end_the_connection(self):
        set_tempo = '{"type": "set_tempo", "params": {"tempo": 99}}'
        cases = [
            ("[1, 2]", "Request must be an object"),
            ("5 ", "Request must be an object"),
            ('"hello"', "Request must be an object"),
            ("null", "Request must be an object"),
            ("abc", "Invalid JSON"),
            ("[1, 2", "Invalid JSON"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                client = self.client()
                client.send(text + " " + set_tempo)
                self.assertEqual(error(message), client.read_reply())
                self.assertTrue(client.closed_within(2.0))
        self.assertEqual(([], 0), self.journal(), "nothing ran in Live")
        hello_works(self, self.client())

    def test_an_object_too_deep_to_read_is_answered_and_the_connection_kept(self):
        client = self.client()
        client.send('{"a": ' + "[" * 5000)  # in one read
        self.assertEqual(error("Invalid JSON"), client.read_reply())
        hello_works(self, client)

    def test_a_browser_post_is_refused_without_running_its_body(self):
        # A text/plain form post from any web page: headers, then enough white
        # space to end the first read, then a command.
        body = " " * (2 * self.module.RECEIVE_BYTES) + '{"type": "set_tempo", "params": {"tempo": 99}}'
        for method in ("POST", "GET", "OPTIONS"):
            with self.subTest(method=method):
                client = self.client()
                client.send(("%s / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n"
                             "Content-Length: %d\r\n\r\n%s" % (method, len(body), body)))
                self.assertTrue(client.closed_within(2.0))
                self.assertEqual([], client.raw, "nothing is answered to HTTP")
        self.assertEqual(([], 0), self.journal(), "nothing ran in Live")
        self.assertTrue(any("refused a connection that speaks HTTP" in line
                            for line in self.host.log_lines()))

    def test_command_types_and_params_forms(self):
        client = self.client()
        with self.commands(echo_params=echo):
            for request, reply in [
                ({"type": "no_such_command"}, error("Unknown command: no_such_command")),
                ({"params": {}}, error("Unknown command: ")),
                ({"type": 7}, error("Unknown command: 7")),
                ({"type": ["hello"]}, error("Unknown command: ['hello']")),
                ({"type": "echo_params", "params": [1]}, error("params must be an object")),
            ]:
                with self.subTest(request=request):
                    client.send(request)
                    self.assertEqual(reply, client.read_reply())
            # missing or empty params reach the handler as an empty object
            for params in [None, [], False, 0, "", {}]:
                with self.subTest(params=params):
                    client.send({"type": "echo_params", "params": params})
                    self.assertEqual({}, client.read_reply()["result"]["params"])

    def test_a_result_that_cannot_be_written_is_an_error_reply_of_valid_json(self):
        def strict(text):
            return json.loads(text, parse_constant=lambda name: self.fail("not JSON: " + name))

        client = self.client()
        with self.commands(get_nan=lambda s, p: {"level": float("nan")},
                           get_infinity=lambda s, p: {"level": [math.inf]},
                           get_live_object=lambda s, p: {"track": s._song.tracks[0]}):
            for kind in ("get_nan", "get_infinity", "get_live_object"):
                with self.subTest(kind=kind):
                    reply = client.request(kind)
                    strict(client.raw[-1].decode("ascii"))
                    self.assertEqual("error", reply["status"])
                    self.assertTrue(reply["message"].startswith("Unserialisable result: "),
                                    reply["message"])
        hello_works(self, client)

    def test_replies_end_with_the_object(self):
        client = self.client()
        client.result("ping")
        self.assertTrue(client.raw[-1].endswith(b"}"))
        self.assertTrue(client.silent_for(0.2))


if __name__ == "__main__":
    unittest.main()
