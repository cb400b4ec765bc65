// Asks headless Chromium for its own web archive of a page (the DevTools
// protocol's Page.captureSnapshot), so that the reader is tried on an
// archive another writer made.
//
//   node --experimental-websocket chromium_snapshot.mjs PAGE.htm OUT.mht
//
// data/chromium_snapshot.mht was made from a copy of data/page in /tmp/ozpage.
//
// CHROMIUM names the browser (default: chromium on PATH).
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [page, out] = process.argv.slice(2);
const profile = mkdtempSync(join(tmpdir(), "ozchromium"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
              "--remote-debugging-port=0", "about:blank"];
// Chromium refuses to start as root without it; users' runs keep the sandbox.
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = spawn(process.env.CHROMIUM || "chromium", args, { stdio: ["ignore", "ignore", "pipe"] });

const address = await new Promise((done, fail) => {
  let text = "";
  browser.stderr.on("data", (chunk) => {
    text += chunk;
    const found = text.match(/DevTools listening on (ws:\S+)/);
    if (found) done(found[1]);
  });
  browser.on("exit", () => fail(new Error("chromium ended: " + text)));
});

const socket = new WebSocket(address);
await new Promise((done) => socket.addEventListener("open", done));
let nextId = 1;
const waiting = new Map();
const events = [];
socket.addEventListener("message", (message) => {
  const reply = JSON.parse(message.data);
  if (reply.id && waiting.has(reply.id)) {
    waiting.get(reply.id)(reply);
    waiting.delete(reply.id);
  } else if (reply.method) {
    events.forEach((listener) => listener(reply));
  }
});
function call(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  socket.send(JSON.stringify({ id, method, params, sessionId }));
  return new Promise((done, fail) => waiting.set(id, (reply) => (reply.error ? fail(new Error(JSON.stringify(reply.error))) : done(reply.result))));
}

const { targetId } = await call("Target.createTarget", { url: "about:blank" });
const { sessionId } = await call("Target.attachToTarget", { targetId, flatten: true });
await call("Page.enable", {}, sessionId);
const loaded = new Promise((done) => events.push((e) => e.method === "Page.loadEventFired" && e.sessionId === sessionId && done()));
await call("Page.navigate", { url: pathToFileURL(resolve(page)).href }, sessionId);
await loaded;
const { data } = await call("Page.captureSnapshot", { format: "mhtml" }, sessionId);
writeFileSync(out, data);
socket.close();
const ended = new Promise((done) => browser.once("exit", done));
browser.kill();
await ended;
rmSync(profile, { recursive: true, force: true });
