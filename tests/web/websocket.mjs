// The little of WebSocket (RFC 6455) that talking to chromium's DevTools needs: a client over
// 127.0.0.1, text messages both ways. Debian's node 18 has no WebSocket of its own.
import { randomBytes } from 'node:crypto';
import { request } from 'node:http';

export class MiniWebSocket {
  constructor(url) {
    this.onopen = null;
    this.onmessage = null;
    this.onerror = null;
    this.buffer = Buffer.alloc(0);
    this.fragments = [];
    const req = request(url.replace(/^ws:/, 'http:'), {
      headers: {
        Connection: 'Upgrade',
        Upgrade: 'websocket',
        'Sec-WebSocket-Key': randomBytes(16).toString('base64'),
        'Sec-WebSocket-Version': '13',
      },
    });
    req.on('upgrade', (response, socket, head) => {
      this.socket = socket;
      socket.setNoDelay(true);
      socket.on('data', (chunk) => this.receive(chunk));
      socket.on('error', (error) => this.onerror && this.onerror(error));
      if (head.length)
        this.receive(head);
      if (this.onopen)
        this.onopen();
    });
    req.on('response', () => this.onerror && this.onerror(new Error('the server refused the WebSocket upgrade')));
    req.on('error', (error) => this.onerror && this.onerror(error));
    req.end();
  }

  // Client frames are masked, as the protocol requires.
  frame(opcode, payload) {
    const mask = randomBytes(4);
    let header;
    if (payload.length < 126) {
      header = Buffer.from([0x80 | opcode, 0x80 | payload.length]);
    } else if (payload.length < 65536) {
      header = Buffer.alloc(4);
      header.writeUInt16BE(payload.length, 2);
      header[1] = 0x80 | 126;
    } else {
      header = Buffer.alloc(10);
      header.writeBigUInt64BE(BigInt(payload.length), 2);
      header[1] = 0x80 | 127;
    }
    header[0] = 0x80 | opcode;
    const body = Buffer.from(payload);
    for (let i = 0; i < body.length; ++i)
      body[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, body]));
  }

  send(text) {
    this.frame(0x1, Buffer.from(text, 'utf8'));
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    for (;;) {
      if (this.buffer.length < 2)
        return;
      const fin = (this.buffer[0] & 0x80) !== 0;
      const opcode = this.buffer[0] & 0x0f;
      const masked = (this.buffer[1] & 0x80) !== 0;
      let length = this.buffer[1] & 0x7f;
      let at = 2;
      if (length === 126) {
        if (this.buffer.length < 4)
          return;
        length = this.buffer.readUInt16BE(2);
        at = 4;
      } else if (length === 127) {
        if (this.buffer.length < 10)
          return;
        length = Number(this.buffer.readBigUInt64BE(2));
        at = 10;
      }
      const maskAt = at;
      if (masked)
        at += 4;
      if (this.buffer.length < at + length)
        return;
      const payload = Buffer.from(this.buffer.subarray(at, at + length));
      if (masked)
        for (let i = 0; i < payload.length; ++i)
          payload[i] ^= this.buffer[maskAt + (i & 3)];
      this.buffer = this.buffer.subarray(at + length);
      if (opcode === 0x8) {
        this.close();
        return;
      }
      if (opcode === 0x9) {
        this.frame(0xa, payload);
        continue;
      }
      if (opcode === 0x1 || opcode === 0x0) {
        this.fragments.push(payload);
        if (fin) {
          const data = Buffer.concat(this.fragments).toString('utf8');
          this.fragments = [];
          if (this.onmessage)
            this.onmessage({ data });
        }
      }
    }
  }

  close() {
    if (this.socket && !this.socket.destroyed) {
      try {
        this.frame(0x8, Buffer.alloc(0));
      } catch {
        // The other side is gone already.
      }
      this.socket.end();
    }
  }
}
