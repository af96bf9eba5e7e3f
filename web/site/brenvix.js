// The page: hands its elements to the calculator core (brenvix-core.wasm)
// and reports to it what the user does, as the window does: a change of a
// field's text, the focus arriving at a field or a unit item, a unit picked,
// the page going away and coming back. The core's form decides what that
// means (which field is entered and left, what is saved in localStorage and
// when). Around the core the page keeps what only a browser has: the decimal
// separator of the browser's language, the error dialog, the tone of a
// rejected ratio, and the service worker that keeps the site offline.
//
// The page carries this script in its head, inside one function with the
// core's code in hexadecimal (brenvixCoreWasm), after decimalseparator.js.
// It arrives with the page and only defines things while the browser reads
// the head, so that the browser goes straight on to the body (after a long
// script it would first let other work run); once the body has been read,
// the core is compiled and started and the fields are taken into use in one
// go. Nothing waits for a file, a frame or the load event.
(function () {
  'use strict';

  // The page's elements, found once its body has been read. The fields and
  // the unit selector carry the core's number for them (data-control), which
  // the build writes into the page's markup from the window's control table.
  let fields = [];
  // By the core's numbers: the fields, and the row that is hidden and shown
  // with an amount field.
  let controls = [];
  let rows = [];
  let items = [];
  // The core's number for either unit item.
  let unitItems = -1;
  let errorBox = null;
  let errorText = null;
  let errorOk = null;
  let notice = null;
  let announcement = null;

  function findElements() {
    fields = Array.from(document.querySelectorAll('input[data-control]'));
    fields.forEach((field) => {
      controls[numberOf(field)] = field;
      rows[numberOf(field)] = field.closest('.row');
    });
    items = Array.from(document.querySelectorAll('input[type=radio]'));
    if (items.length > 0)
      unitItems = numberOf(items[0].closest('[data-control]'));
    errorBox = document.getElementById('errorBox');
    errorText = document.getElementById('errorText');
    errorOk = document.getElementById('errorOk');
    notice = document.getElementById('notice');
    announcement = document.getElementById('announcement');
  }

  function numberOf(element) {
    return Number(element.dataset.control);
  }

  // The ratio is read without a decimal separator; the amounts are the
  // fields of the decimal keypad.
  function isAmount(field) {
    return field.inputMode === 'decimal';
  }

  const bodyRead = new Promise((resolve) => {
    if (document.readyState === 'loading')
      document.addEventListener('DOMContentLoaded', resolve, { once: true });
    else
      resolve();
  });

  let core = null;
  // The field that had the focus when the error dialog opened.
  let boxField = null;
  let pendingError = null;
  let audio = null;
  let storageFailed = false;

  // --- calling the core -------------------------------------------------

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // The core's memory as bytes; a new view each time, since the memory's
  // buffer is replaced when it grows.
  function bytesAt(pointer, length) {
    return new Uint8Array(core.memory.buffer, pointer, length);
  }

  // A text of the core's, `length` bytes of UTF-8 at `pointer`.
  function textAt(pointer, length) {
    return decoder.decode(bytesAt(pointer, length));
  }

  // `text` in the core's memory as UTF-8 with a zero byte after it, in a
  // block of malloc's that the receiver frees; 0 when there is no room.
  function newText(text) {
    const bytes = encoder.encode(text);
    const pointer = core.malloc(bytes.length + 1);
    if (pointer) {
      bytesAt(pointer, bytes.length).set(bytes);
      bytesAt(pointer + bytes.length, 1)[0] = 0;
    }
    return pointer;
  }

  // Calls `use` with `text` in the core's memory, which is freed afterwards.
  function withText(text, use) {
    const pointer = newText(text);
    if (!pointer)
      throw new Error('no memory for a text');
    try {
      use(pointer);
    } finally {
      core.free(pointer);
    }
  }

  // One event for the core. An error that its handler raised is shown once
  // the core has returned, so the dialog never runs inside a handler.
  function dispatch(call) {
    call();
    if (pendingError !== null) {
      const message = pendingError;
      pendingError = null;
      showError(message);
    }
  }

  // --- the error dialog -------------------------------------------------

  function showError(message) {
    boxField = document.activeElement;
    errorText.textContent = message;
    errorBox.showModal();
  }

  function bindDialog() {
    errorOk.addEventListener('click', () => errorBox.close());
    errorBox.addEventListener('close', () => {
      // The browser gives the focus back to the field as the dialog
      // closes; this event comes later, after a quick Tab may have moved it
      // on. Only a focus that went nowhere is put back.
      const lost = document.activeElement === null || document.activeElement === document.body;
      if (boxField && lost && typeof boxField.focus === 'function')
        boxField.focus();
      boxField = null;
    });
  }

  // --- the tone of a rejected ratio ---------------------------------------

  function beep() {
    try {
      if (audio === null)
        audio = new AudioContext();
      if (audio.state === 'suspended')
        audio.resume();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.type = 'sine';
      tone.frequency.value = 880;
      volume.gain.setValueAtTime(0.15, audio.currentTime);
      volume.gain.exponentialRampToValueAtTime(0.001, audio.currentTime + 0.15);
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.15);
    } catch (e) {
      // No audio output: the restored ratio shows what happened.
    }
  }

  // --- the decimal separator of the browser's language ----------------------

  // Only a conversion reads or writes the separator, and the browser's first
  // number format costs tens of milliseconds (decimalseparator.js). So the
  // page starts without it and asks a worker once the page is idle, or asks
  // itself sooner when a conversion needs it: an amount of digits alone
  // reads the same with any separator, and its answer shows one only when
  // it has a fraction.
  const PROVISIONAL_SEPARATOR = '.';
  let separatorKnown = false;
  let separator = PROVISIONAL_SEPARATOR;

  function browserSeparator() {
    return decimalSeparatorOf(navigator.language);
  }

  // Asks the browser (again, when its language has changed) and hands the
  // answer to the core. Returns whether it differs from the separator that
  // amounts were converted with so far.
  function learnSeparator() {
    return takeSeparator(browserSeparator());
  }

  function takeSeparator(learned) {
    const changed = learned !== separator;
    separatorKnown = true;
    separator = learned;
    withText(separator, (pointer) => core.brenvix_set_separator(pointer));
    return changed;
  }

  const DIGITS_ONLY = /^[0-9]*$/;

  // One change of a field's text. Before the separator is known, an amount
  // that is not digits alone waits for it; an answer written with the
  // provisional "." is written again when the browser's separator differs
  // (within this event, so that no other answer is ever shown).
  function edited(field, text) {
    const edit = (value) => withText(value, (pointer) => core.brenvix_field_edited(numberOf(field), pointer));
    if (separatorKnown || !isAmount(field)) {
      dispatch(() => edit(text));
      return;
    }
    if (!DIGITS_ONLY.test(text))
      learnSeparator();
    dispatch(() => edit(text));
    const fraction = fields.some((other) => isAmount(other) && other.value.includes(PROVISIONAL_SEPARATOR));
    if (!separatorKnown && fraction && learnSeparator()) {
      dispatch(() => {
        edit('');
        edit(text);
      });
    }
  }

  // --- settings in localStorage -------------------------------------------

  // The core keeps the settings in localStorage; a browser that refuses it
  // (a private window, storage turned off) is told once the page shows.
  function storageRefused() {
    storageFailed = true;
  }

  // Another tab of the page stored the settings (or the browser's data was
  // cleared): the core takes what this tab's user has not changed since.
  function bindOtherTabs() {
    window.addEventListener('storage', (event) => {
      if (core !== null && (event.key === null || event.key === 'Ratio' || event.key === 'Measure'))
        dispatch(() => core.brenvix_settings_stored());
    });
  }

  function showStorageNotice() {
    if (!storageFailed)
      return;
    notice.textContent =
      'This browser does not let Brenvix keep its settings: ' +
      'the ratio and the units will not be remembered.';
    notice.hidden = false;
  }

  // --- the fields' events ---------------------------------------------------

  // The focus arrived at one of the core's controls; the core runs the
  // exit and enter notifications when it has really moved, and nothing when
  // it only came back (the page shown again, the error dialog closed).
  function focusArrived(number) {
    dispatch(() => core.brenvix_focus_arrived(number));
  }

  function close() {
    if (core !== null)
      dispatch(() => core.brenvix_close());
  }

  function resume() {
    if (core !== null)
      dispatch(() => core.brenvix_resume());
    showStorageNotice();
  }

  // The user changed a field's text. While an input method composes (a
  // Chinese, Japanese or Korean one, or a phone keyboard's word being
  // formed) the text is not yet what the user means: as the windows, which
  // see only committed text, the core hears of it when the composition ends.
  // A browser that sends an input event after the composition's end too
  // tells the same text again, which the core takes as no change.
  function changed(field, composing) {
    if (!composing)
      edited(field, field.value);
  }

  function bindEvents() {
    fields.forEach((field) => {
      field.addEventListener('input', (event) => changed(field, event.isComposing));
      field.addEventListener('compositionend', () => changed(field, false));
      field.addEventListener('focus', () => focusArrived(numberOf(field)));
    });
    items.forEach((item, index) => {
      item.addEventListener('focus', () => focusArrived(unitItems));
      item.addEventListener('change', () => {
        if (item.checked)
          dispatch(() => core.brenvix_measure_selected(index));
      });
    });
    // As in the window, pressing on a text, a frame or a label leaves the
    // focus where it is; only the fields and the unit items take it. In the
    // error dialog OK has the focus already: a press that moved it again
    // would leave Chromium's caret behind when the focus goes back.
    document.addEventListener('mousedown', (event) => {
      if (!event.target.closest('input, .item'))
        event.preventDefault();
    });
    document.querySelectorAll('label[for]').forEach((label) => {
      label.addEventListener('click', (event) => event.preventDefault());
    });
    window.addEventListener('languagechange', learnSeparator);
    // A page closes by going away; it may come back from hidden or from the
    // back-forward cache, and then goes on.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden')
        close();
      else
        resume();
    });
    window.addEventListener('pagehide', close);
    window.addEventListener('pageshow', (event) => {
      if (event.persisted)
        resume();
      else
        showStorageNotice();
    });
  }

  // --- start-up -------------------------------------------------------------

  // What the core asks of the page (web/pageimports.h) and, of the runtime,
  // an end on a fault it cannot go on from.
  function coreImports() {
    const element = (id, length) => document.getElementById(textAt(id, length));
    return {
      env: {
        abort: () => {
          throw new WebAssembly.RuntimeError('the calculator core stopped');
        },
      },
      page: {
        setText: (id, idLength, text, length) => {
          element(id, idLength).textContent = textAt(text, length);
        },
        textOf: (id, idLength) => newText(element(id, idLength).textContent),
        setLabel: (id, idLength, text, length) => {
          element(id, idLength).setAttribute('aria-label', textAt(text, length));
        },
        setTitle: (text, length) => {
          document.title = textAt(text, length);
        },
        reportError: (message, length) => {
          pendingError = textAt(message, length);
        },
        storageFailed: storageRefused,
        beep: beep,
        announce: (text, length) => {
          announcement.textContent = textAt(text, length);
        },
        storageRead: (key, length) => {
          let text = null;
          try {
            text = window.localStorage.getItem(textAt(key, length));
          } catch (e) {
            storageRefused();
          }
          return text === null ? 0 : newText(text);
        },
        storageWrite: (key, keyLength, text, length) => {
          try {
            window.localStorage.setItem(textAt(key, keyLength), textAt(text, length));
            return 1;
          } catch (e) {
            return 0;
          }
        },
        setValue: (number, text, length) => {
          controls[number].value = textAt(text, length);
        },
        setShown: (number, shown) => {
          rows[number].hidden = !shown;
        },
        setChecked: (index) => {
          items.forEach((item, i) => {
            item.checked = i === index;
          });
        },
      },
    };
  }

  // The core's code, compiled and instantiated at once: it is small, and a
  // compile on the browser's background threads can wait long for a core on
  // a busy machine (also when it is started while the body is read). Where
  // the browser refuses that on the page's thread (Chromium before 115 does
  // for more than 4 kB of code, with a RangeError), the same bytes are
  // compiled in the background after all. The code travels in hexadecimal:
  // compressed, that is a fifth smaller than base64, whose 6-bit letters
  // hide the code's repeated bytes from the compressor.
  async function startCore() {
    if (typeof WebAssembly !== 'object')
      throw new OlderEngine(NO_WEBASSEMBLY);
    let bytes;
    if (typeof Uint8Array.fromHex === 'function') {
      bytes = Uint8Array.fromHex(brenvixCoreWasm);
    } else {
      bytes = new Uint8Array(brenvixCoreWasm.length / 2);
      for (let i = 0; i < bytes.length; ++i)
        bytes[i] = parseInt(brenvixCoreWasm.substr(2 * i, 2), 16);
    }
    let instance;
    try {
      instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), coreImports());
    } catch (error) {
      if (!(error instanceof RangeError))
        throw error;
      instance = (await WebAssembly.instantiate(bytes, coreImports())).instance;
    }
    core = instance.exports;
    core.__wasm_call_ctors();
  }

  // --- a browser older than the page needs -------------------------------------

  // The oldest browsers the page runs in: what their makers call them.
  const SUPPORTED =
    'Brenvix runs in Chrome and Edge from version 97, Samsung Internet from 18, ' +
    'Firefox from 98 and Safari from 16 (on an iPhone or iPad, iOS 16).';
  const TOO_OLD = 'This browser is too old for Brenvix. ' + SUPPORTED +
    ' Update this browser, or open the page in one of those.';
  const NO_WEBASSEMBLY = 'This browser cannot run the calculator of Brenvix: it runs no WebAssembly, ' +
    'because it is too old or because its settings turn WebAssembly off. ' + SUPPORTED;

  class OlderEngine extends Error {}

  // Before those versions a browser lacks the error dialog (<dialog>, before
  // Chrome 37, Firefox 98 and Safari 15.4), or it does not know the policy's
  // 'wasm-unsafe-eval' (before Chrome 97 and Safari 16), and so refuses to
  // compile the core: it reports that refusal as a violation of script-src,
  // in a task of its own, after the compile has failed.
  let refusedByPolicy = false;
  let startFailure = null;

  function checkEngine() {
    if (typeof HTMLDialogElement !== 'function' || typeof HTMLDialogElement.prototype.showModal !== 'function')
      throw new OlderEngine(TOO_OLD);
  }

  function showStartFailure() {
    if (startFailure === null)
      return;
    if (refusedByPolicy && !(startFailure instanceof OlderEngine))
      startFailure = new OlderEngine(TOO_OLD);
    notice.textContent = startFailure instanceof OlderEngine
      ? startFailure.message : 'Brenvix could not start its calculator: ' + startFailure;
    notice.hidden = false;
  }

  document.addEventListener('securitypolicyviolation', (event) => {
    if (event.effectiveDirective === 'script-src' && /^(wasm-)?eval$/.test(event.blockedURI)) {
      refusedByPolicy = true;
      if (notice !== null)
        showStartFailure();
    }
  });

  async function start() {
    await bodyRead;
    findElements();
    checkEngine();
    await startCore();
    dispatch(() => core.brenvix_start());
    bindDialog();
    bindEvents();
    bindOtherTabs();
    fields.concat(items).forEach((element) => {
      element.disabled = false;
    });
    showStorageNotice();
    // As the window does when it is first shown, the focus starts on the
    // selected unit; no field is entered. It moves with the first frame:
    // moving it lays the page out, which the fields need not wait for, and
    // a focus the user gave meanwhile stays.
    requestAnimationFrame(() => {
      if (document.activeElement === null || document.activeElement === document.body) {
        const selected = items.find((item) => item.checked);
        if (selected)
          selected.focus({ preventScroll: true });
      }
    });
    whenIdle(askSeparatorAside);
  }

  // The browser's separator from a worker, off the page's thread. An answer
  // that comes after the page has asked itself, or for a language that has
  // changed since, is dropped. Where no worker can run, the page asks
  // itself once it is idle.
  function askSeparatorAside() {
    if (separatorKnown)
      return;
    const language = navigator.language;
    const askHere = () => {
      if (!separatorKnown)
        learnSeparator();
    };
    let worker;
    try {
      worker = new Worker('separator.js');
    } catch (e) {
      whenIdle(askHere);
      return;
    }
    worker.onmessage = (event) => {
      worker.terminate();
      if (!separatorKnown && navigator.language === language && typeof event.data === 'string')
        takeSeparator(event.data);
    };
    worker.onerror = () => {
      worker.terminate();
      whenIdle(askHere);
    };
    worker.postMessage(language);
  }

  function whenIdle(task) {
    if (typeof requestIdleCallback === 'function')
      requestIdleCallback(task, { timeout: 1000 });
    else
      setTimeout(task, 200);
  }

  // The service worker fetches the whole site again into its cache: only
  // after the page has loaded, so that it never competes with the page.
  function registerWorker() {
    if (!('serviceWorker' in navigator))
      return;
    navigator.serviceWorker.register('sw.js').catch(() => {
      // Served where workers are not allowed: the page works, only online.
    });
  }

  start().catch(async (error) => {
    await bodyRead;
    findElements();
    startFailure = error;
    showStartFailure();
  });
  if (document.readyState === 'complete')
    registerWorker();
  else
    window.addEventListener('load', registerWorker, { once: true });
})();
