// The page's calculator core, as the built page carries it, under Node: its
// own allocator, which the page's short texts never take far. A page left
// open for days must neither corrupt nor lose its memory.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const siteDir = process.env.BRENVIX_SITE_DIR || path.join(root, 'build/web/site');

// The core's code from the built page (in hexadecimal in its script), with
// imports that do nothing: only its allocator runs here.
function startCore() {
  const page = fs.readFileSync(path.join(siteDir, 'index.html'), 'latin1');
  const hex = /'((?:[0-9a-f]{2}){1000,})'/.exec(page);
  assert.ok(hex, 'the page carries the core');
  const module = new WebAssembly.Module(Buffer.from(hex[1], 'hex'));
  const imports = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module))
    (imports[from] ||= {})[name] = () => 0;
  const core = new WebAssembly.Instance(module, imports).exports;
  core.__wasm_call_ctors();
  return core;
}

test('the core\'s allocator: aligned blocks apart, freed ones taken again, the memory grown, too much refused', () => {
  const core = startCore();
  const blocks = [0, 1, 15, 16, 17, 100, 5000].map((size) => ({ size, at: core.malloc(size) }));
  for (const { size, at } of blocks) {
    assert.ok(at !== 0, `${size} bytes`);
    assert.equal(at % 16, 0, `${size} bytes aligned`);
  }
  // Written in full, no block reaches into another.
  blocks.forEach(({ size, at }, i) => new Uint8Array(core.memory.buffer, at, size).fill(i + 1));
  blocks.forEach(({ size, at }, i) =>
    assert.ok(new Uint8Array(core.memory.buffer, at, size).every((byte) => byte === i + 1), `${size} bytes kept`));

  // A keystroke's texts, a million times over, stay in the same memory.
  const before = core.memory.buffer.byteLength;
  for (let i = 0; i < 1e6; ++i)
    core.free(core.malloc(i % 64));
  assert.equal(core.memory.buffer.byteLength, before);

  // More than the memory holds grows it, and the block lies inside it.
  const large = 3 * before;
  const at = core.malloc(large);
  assert.ok(at !== 0);
  assert.ok(at + large <= core.memory.buffer.byteLength);
  new Uint8Array(core.memory.buffer, at, large).fill(0xff);
  assert.ok(new Uint8Array(core.memory.buffer, blocks[6].at, 5000).every((byte) => byte === 7), 'older blocks kept');
  core.free(at);
  assert.equal(core.malloc(large), at, 'a freed block of the same size is taken again');

  // What no memory can hold is refused, not wrapped around.
  assert.equal(core.malloc(0xfffffff0), 0);
  assert.equal(core.malloc(3 << 30), 0);
  core.free(0);
});
