#!/usr/bin/python3
"""A real SMTP server on loopback for the mail tests.

Listens on a free port of 127.0.0.1 and prints the port on its first line.
Every message received is written to OUT/NNN.eml, and to OUT/NNN.json its
envelope (sender, recipients, the EHLO or HELO name, whether TLS was on) and
what a mail reader makes of it (headers decoded, the text, attachments).

  smtp_server.py OUT [--refuse ADDRESS] [--no-ehlo] [--cert PEM --key PEM]

--refuse answers RCPT TO for that address with 550; --no-ehlo refuses EHLO
as an old server does; --cert offers STARTTLS with that certificate (not
required by the server).
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import socket
import ssl
import sys

from aiosmtpd.smtp import SMTP


class Recorder:
    def __init__(self, out, refused, no_ehlo):
        self.out = out
        self.refused = set(a.lower() for a in refused)
        self.no_ehlo = no_ehlo
        self.count = 0

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        if self.no_ehlo:
            return ['502 5.5.2 Error: command not recognized']
        session.host_name = hostname
        session.greeting = 'EHLO'
        return responses

    async def handle_HELO(self, server, session, envelope, hostname):
        session.host_name = hostname
        session.greeting = 'HELO'
        return '250 test.invalid'

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return '550 5.1.1 <%s>: Recipient address rejected: no such user' % address
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.out, '%03d' % self.count)
        with open(base + '.eml', 'wb') as f:
            f.write(envelope.original_content or envelope.content)
        content = envelope.original_content or envelope.content
        message = email.message_from_bytes(content, policy=email.policy.default)
        text = message.get_body(('plain',))
        attachments = [{'name': part.get_filename(), 'type': part.get_content_type(),
                        'data': base64.b64encode(part.get_payload(decode=True)).decode()}
                       for part in message.iter_attachments()]
        with open(base + '.json', 'w') as f:
            json.dump({'from': envelope.mail_from, 'to': envelope.rcpt_tos,
                       'helo': session.host_name, 'greeting': getattr(session, 'greeting', None),
                       'tls': session.ssl is not None,
                       'headers': {k: str(v) for k, v in message.items()},
                       'body': text.get_content() if text else None,
                       'bodyCharset': text.get_content_charset() if text else None,
                       'bodyEncoding': text['Content-Transfer-Encoding'] if text else None,
                       'attachments': attachments}, f)
        return '250 Message accepted for delivery'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('out')
    parser.add_argument('--refuse', action='append', default=[])
    parser.add_argument('--no-ehlo', action='store_true')
    parser.add_argument('--cert')
    parser.add_argument('--key')
    args = parser.parse_args()
    # A client that refuses our certificate is a case under test, not news.
    logging.getLogger('mail.log').setLevel(logging.CRITICAL)

    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    handler = Recorder(args.out, args.refuse, args.no_ehlo)
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind(('127.0.0.1', 0))
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        lambda: SMTP(handler, hostname='test.invalid', tls_context=context, require_starttls=False,
                     decode_data=False),
        sock=sock))
    print(sock.getsockname()[1], flush=True)
    # Ends when the test closes our input.
    loop.add_reader(sys.stdin.fileno(), loop.stop)
    loop.run_forever()
    server.close()


if __name__ == '__main__':
    main()
