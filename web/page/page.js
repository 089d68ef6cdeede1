// The game's page: sizes the canvas as a portrait column, shows the loading bar, loads the
// WebAssembly program, and exposes the automation driver to the page:
//   parkingDrive('{"cmd":"state"}')  ->  '{"ok":true,...}'   (the same JSON lines as --drive)
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var text = loading.querySelector('.text');
  var detail = loading.querySelector('.detail');
  var toast = document.getElementById('toast');
  // The build's list of the page's files and their sizes (files.js, written by web/site.py).
  var built = window.parkingFiles || { sizes: {}, music: [] };

  // Portrait: the full window on a phone; on a wide screen a centred column of the game's
  // reference shape (750 x 1670).
  function fit() {
    var w = window.innerWidth, h = window.innerHeight;
    if (w > h * 0.75) w = Math.round(h * 750 / 1670);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  // A phone on its side would show the portrait game as a narrow column: the page asks the
  // player to turn it and the game waits (a wide desktop window keeps the column).
  var rotate = document.getElementById('rotate');
  var sideways = window.matchMedia('(orientation: landscape) and (pointer: coarse) and (max-height: 540px)');
  function tellUpright() {
    rotate.classList.toggle('hidden', !sideways.matches);
    if (window.parkingPage && window.parkingPage.ready)
      window.Module.ccall('parking_web_upright', null, ['number'], [sideways.matches ? 0 : 1]);
  }
  sideways.addEventListener('change', tellUpright);
  tellUpright();

  // The phone's safe area (env(safe-area-inset-*)) as insets of the canvas in CSS pixels, for
  // the game to keep its bars and buttons clear of the notch and the home bar.
  var probe = document.getElementById('safe-probe');
  function tellSafeArea() {
    if (!window.parkingPage || !window.parkingPage.ready) return;
    var style = getComputedStyle(probe), box = canvas.getBoundingClientRect();
    var inset = function (side) { return parseFloat(style['padding' + side]) || 0; };
    var insets = [
      Math.max(0, inset('Left') - box.left), Math.max(0, inset('Top') - box.top),
      Math.max(0, inset('Right') - (window.innerWidth - box.right)),
      Math.max(0, inset('Bottom') - (window.innerHeight - box.bottom)),
    ];
    window.parkingPage.safeInsets = insets;
    window.Module.ccall('parking_web_safe_area', null, ['number', 'number', 'number', 'number'], insets);
  }
  window.addEventListener('resize', tellSafeArea);

  // Only these page parameters reach the program, and only as plain words or numbers; any other
  // value of them stops the start with the error page (the program checks the rest the same way).
  var params = new URLSearchParams(window.location.search);
  var allowed = { scene: '--scene', seed: '--seed', utc: '--utc', 'frame-time': '--frame-time' };
  var args = [];
  var badParameter = null;
  Object.keys(allowed).forEach(function (key) {
    var value = params.get(key);
    if (value === null) return;
    if (/^[A-Za-z0-9_.:+-]{1,64}$/.test(value)) {
      args.push(allowed[key], value);
    } else if (!badParameter) {
      badParameter = 'bad page parameter: ' + key + ' takes a plain word or number (letters, digits, _ . : + -)';
    }
  });

  function progress(fraction, label) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (label) text.textContent = label;
  }

  // The bar follows both downloads, the program (parking.wasm) and the packed content
  // (parking.data), by their bytes.
  var loads = { wasm: [0, 0], data: [0, 0] };
  function showLoads() {
    var done = loads.wasm[0] + loads.data[0], total = loads.wasm[1] + loads.data[1];
    if (total > 0) progress(0.05 + 0.9 * done / total, '加载中…');
  }

  // Fetches the program with progress, then hands it to Emscripten.
  function instantiateWasm(imports, receive) {
    fetch('parking.wasm').then(function (response) {
      if (!response.ok) throw new Error('parking.wasm: ' + response.status);
      // A compressed answer's Content-Length counts the compressed bytes, the reader the
      // program's: the build's size of the file is the total.
      var total = built.sizes['parking.wasm'] || parseInt(response.headers.get('Content-Length') || '0', 10);
      if (!response.body || !total) return response.arrayBuffer();
      loads.wasm = [0, total];
      var reader = response.body.getReader(), chunks = [], got = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(got), at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return bytes.buffer;
          }
          chunks.push(step.value);
          got += step.value.length;
          loads.wasm[0] = got;
          showLoads();
          return pump();
        });
      }
      return pump();
    }).then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    }).then(function (result) {
      receive(result.instance, result.module);
    }).catch(function (err) {
      console.error('parking: ' + err);
      fail('加载失败，请检查网络后刷新。');
    });
    return {};
  }

  // The error page: what happened for the player, and the program's reason in small print.
  function fail(message, reason) {
    loading.classList.remove('hidden');
    loading.classList.add('failed');
    text.textContent = message;
    detail.textContent = reason || '';
  }

  // The headline of a failed start: with page parameters (a scene, a seed...) they are the likely
  // cause, the same page for a bad value as for a scene that does not exist.
  function startFailed() {
    return args.length || badParameter ? '游戏无法启动：请检查页面地址中的参数。' : '游戏无法启动，请刷新页面重试。';
  }

  // A short note over the game (storage problems); it does not take touches.
  var toastTimer = null;
  function showToast(message, ms) {
    toast.textContent = message;
    toast.classList.remove('hidden', 'fading');
    clearTimeout(toastTimer);
    toastTimer = setTimeout(function () {
      toast.classList.add('fading');
      toastTimer = setTimeout(function () { toast.classList.add('hidden'); }, 400);
    }, ms || 4000);
    window.parkingPage.toasts.push(message);
  }
  var storageNotes = {
    blocked: '浏览器不允许本页保存数据，本次进度无法保留。',
    full: '存储空间已满，进度暂时无法保存。',
    failing: '进度暂时无法保存，稍后会自动重试。',
    unread: '未能读取之前的存档，本次从头开始；进度仍会尝试保存。',
  };

  // Sound: browsers keep an AudioContext silent until a tap. Emscripten's OpenAL resumes it on
  // touchstart, which mobile browsers do not count as a tap, so resume every context the game
  // makes on the events that do count (touchend, pointerup, click, keydown).
  var audioContexts = [];
  var BaseAudioContext = window.AudioContext || window.webkitAudioContext;
  if (BaseAudioContext) {
    var Tracked = function (options) {
      var ctx = new BaseAudioContext(options);
      audioContexts.push(ctx);
      return ctx;
    };
    Tracked.prototype = BaseAudioContext.prototype;
    window.AudioContext = Tracked;
    if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  }
  function resumeAudio() {
    audioContexts.forEach(function (ctx) {
      if (ctx.state === 'suspended') ctx.resume();
    });
  }
  ['pointerdown', 'touchend', 'pointerup', 'mousedown', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });

  var startedAt = performance.now();
  // The program's last line on standard error: the reason of a failed start it did not log.
  var lastStderrLine = '';
  window.parkingPage = {
    ready: false, failed: false, firstFrameMs: 0, firstFrameAt: 0, loadMs: 0,
    // 'none' before the game opens its sound device, then the AudioContext's state.
    audioState: function () { return audioContexts.length ? audioContexts[0].state : 'none'; },
    // The notes shown to the player so far (storage problems), oldest first.
    toasts: [],
  };

  window.Module = {
    canvas: canvas,
    arguments: args,
    // At most 2 drawing-buffer pixels per CSS pixel (web/library.js); a test may set another cap.
    parkingPixelRatioCap: window.parkingPixelRatioCap || 2,
    // The music files the page fetches after the first frame (the program waits for them).
    parkingLateClips: function () {
      return built.music.map(function (file) { return file.split('/').pop(); });
    },
    print: function (line) { console.log(line); },
    // Standard error carries what is not a log line (the usage text, the C library's messages).
    printErr: function (line) {
      console.warn(line);
      if (line) lastStderrLine = line;
    },
    // The game's log lines, each level to its own console method.
    parkingLog: function (level, line) {
      var out = level === 'info' ? console.info : level === 'warning' ? console.warn : console.error;
      out('[' + level + '] ' + line);
    },
    // The storage's notes to the player (web/storage.js, in parking.js, is there by now).
    preRun: [function () {
      // Samples per pixel of the scene, when a test or bench asks for a number (else the program
      // picks by the pixel ratio).
      if (window.parkingMultisample) window.Module.ENV.PARKING_MSAA = String(window.parkingMultisample);
      var storage = window.Module.parkingStorage;
      storage.onProblem(function (kind) { showToast(storageNotes[kind] || storageNotes.failing, 6000); });
      storage.onKept(function () { showToast('进度已保存。', 2500); });
    }],
    // Emscripten reports the packed content's download as "Downloading data... (n/total)".
    setStatus: function (status) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(status || '');
      if (m) {
        loads.data = [parseFloat(m[1]), parseFloat(m[2])];
        showLoads();
      } else if (/Running/.test(status || '')) {
        progress(1, '启动中…');
      }
    },
    instantiateWasm: instantiateWasm,
    // Called by the program once the world is made and its first frame is drawn (or it failed).
    parkingStarted: function (ok, frameMs, reason) {
      var page = window.parkingPage;
      if (!ok) {
        page.failed = true;
        page.reason = reason || lastStderrLine;
        fail(startFailed(), page.reason);
        return;
      }
      page.ready = true;
      page.firstFrameMs = frameMs;
      page.firstFrameAt = performance.now();
      page.loadMs = page.firstFrameAt - startedAt;
      loading.classList.add('hidden');
      canvas.focus();
      tellUpright();
      tellSafeArea();
      window.dispatchEvent(new Event('parking-ready'));
      // The music, then the offline copy (which then takes the music from the browser's cache).
      fetchMusic().then(registerOfflineCopy);
    },
    onAbort: function (what) {
      window.parkingPage.failed = true;
      fail(startFailed(), what ? String(what) : '');
    },
  };
  progress(0.05);

  // One driver command (a JSON text or an object); answers the driver's JSON line.
  window.parkingDrive = function (command) {
    var line = typeof command === 'string' ? command : JSON.stringify(command);
    if (!window.Module.calledRun) return '{"ok":false,"error":"the game is still loading"}';
    return window.Module.ccall('parking_drive', 'string', ['string'], [line]);
  };
  // True while preferences are still being written to the browser's storage.
  window.parkingStorageBusy = function () {
    return !!(window.Module.parkingStorage && window.Module.parkingStorage.busy());
  };
  // null while every change is kept in the browser's storage; else what went wrong ("blocked",
  // "full", "failing", "unread": the start found no answer and went on without the stored data).
  window.parkingStorageProblem = function () {
    return window.Module.parkingStorage ? window.Module.parkingStorage.problem() : null;
  };

  if (badParameter) {
    window.parkingPage.failed = true;
    window.parkingPage.reason = badParameter;
    console.error(badParameter);
    fail(startFailed(), badParameter);
    return;
  }
  if (typeof WebAssembly !== 'object') {
    fail('这个浏览器不支持 WebAssembly。');
    return;
  }
  var script = document.createElement('script');
  script.src = 'parking.js';
  script.async = true;
  script.onerror = function () { fail('加载失败，请检查网络后刷新。'); };
  document.body.appendChild(script);

  // The music after the first frame: each clip into the program's late sounds folder, then the
  // program is told (a track it asked for starts then). A clip that does not come is said in the
  // log and the game plays on without it.
  function fetchMusic() {
    var page = window.parkingPage;
    page.music = {};
    return Promise.all(built.music.map(function (file) {
      var name = file.split('/').pop();
      page.music[name] = 'loading';
      return fetch(file).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      }).then(function (bytes) {
        window.Module.FS.writeFile('/late/sounds/' + name, new Uint8Array(bytes));
        page.music[name] = 'arrived';
        window.Module.ccall('parking_web_clip_arrived', null, ['string', 'number', 'string'], [name, 1, '']);
      }).catch(function (err) {
        page.music[name] = 'failed';
        var why = (err && err.message) || String(err);
        window.Module.ccall('parking_web_clip_arrived', null, ['string', 'number', 'string'], [name, 0, file + ': ' + why]);
      });
    }));
  }

  // The phone's keyboard opens for a focused text field of the page, not for a canvas: while an
  // input field of the game is edited, a hidden field of the page has the focus and its text
  // flows into the game's field (all of it at every change, so that deleting, pasting and the
  // phone's suggestions work as in any field; a word being composed goes in once it is chosen).
  var textField = null;
  var textActive = false;
  function sendText() {
    window.Module.ccall('parking_web_text', null, ['string'], [textField.value]);
  }
  function makeTextField() {
    var f = document.createElement('input');
    f.type = 'text';
    f.id = 'text-entry';
    f.setAttribute('autocomplete', 'off');
    f.setAttribute('autocorrect', 'off');
    f.setAttribute('autocapitalize', 'off');
    f.setAttribute('spellcheck', 'false');
    f.setAttribute('enterkeyhint', 'done');
    f.setAttribute('aria-label', '输入');
    // Out of sight but focusable; 16px so that phones do not zoom in on it.
    f.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
      'font-size:16px;pointer-events:none;';
    f.addEventListener('input', function (e) { if (!e.isComposing) sendText(); });
    f.addEventListener('compositionend', sendText);
    // Keys typed here are the field's: SDL's keyboard handlers (on the window) must not type
    // them a second time.
    ['keydown', 'keypress', 'keyup'].forEach(function (type) {
      f.addEventListener(type, function (e) {
        e.stopPropagation();
        if (type === 'keydown' && e.key === 'Enter' && !e.isComposing) {
          e.preventDefault();
          finishText();
        }
      });
    });
    // Put away by the player (the keyboard's own button): editing ends.
    f.addEventListener('blur', function () { if (textActive) finishText(); });
    document.body.appendChild(f);
    return f;
  }
  function finishText() {
    textActive = false;
    if (textField && document.activeElement === textField) textField.blur();
    window.Module.ccall('parking_web_text_done', null, [], []);
  }
  window.Module.parkingTextFocus = function (text) {
    if (!textField) textField = makeTextField();
    if (textField.value !== text) textField.value = text;
    textActive = true;
    if (document.activeElement !== textField) textField.focus({ preventScroll: true });
  };
  window.Module.parkingTextShow = function (text) {
    if (textField && textField.value !== text) textField.value = text;
  };
  window.Module.parkingTextBlur = function () {
    if (!textActive) return;
    textActive = false;
    if (textField && document.activeElement === textField) textField.blur();
  };
  // A tap on the game while typing does not take the focus away (the game decides whether it
  // ends the editing); on a phone, a tap that lands on an input field focuses the hidden one at
  // once, inside the tap, which is when phones agree to open their keyboard.
  canvas.addEventListener('mousedown', function (e) { if (textActive) e.preventDefault(); }, true);
  document.addEventListener('touchend', function (e) {
    var touch = e.changedTouches && e.changedTouches[0];
    if (!touch || !window.Module.calledRun || textActive) return;
    var r = canvas.getBoundingClientRect();
    window.Module.ccall('parking_web_text_field_at', 'number', ['number', 'number'],
      [touch.clientX - r.left, touch.clientY - r.top]);
  }, true);

  // Offline once loaded: a service worker keeps the page's files (sw.js). Registered once the
  // game runs, so that its copy of the files does not compete with the first load.
  function registerOfflineCopy() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (err) {
      console.warn('parking: no offline copy: ' + err);
    });
  }
})();
