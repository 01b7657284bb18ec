// The page's side of the web backend (src/platform/web_backend.cpp): the
// canvas, the work directory in the browser's storage, and the test hook.
//
// index.html?script=URL[&clock=YYYY-MM-DDTHH:MM:SS][&report=URL] types the
// headless script at URL into the program (clock= alone just fixes the
// clock); each `snap NAME` sends the canvas read back (640x480 RGBA bytes)
// to POST report/snap/NAME, and once the script is used up (or the program
// ends) and the storage is saved, POST report/done gets
// {"snaps": {NAME: milliseconds since page load}}.
var kelvoranParams = new URLSearchParams(location.search);
// The test hook's addresses must be the page's own site: a link elsewhere
// could otherwise type keys into a visitor's banks or send their screens away.
function kelvoranOwnSite(name) {
  var address = kelvoranParams.get(name);
  if (!address) return null;
  try {
    if (new URL(address, location.href).origin === location.origin) return address;
  } catch (e) {
  }
  console.error('kelvoran: ' + name + '= must be an address of this site; ' + address + ' is left alone');
  return null;
}
var kelvoranPage = {
  context: null,
  image: null,
  texts: {},
  snapTimes: {},
  pending: [],
  saving: false,
  saveAgain: false,
  saved: [],
  lastStamp: 0,
  frameShown: null,  // when the picture on the canvas was put there (ms since page load)
  finished: false,
  report: kelvoranOwnSite('report'),
};

Module.canvas = document.getElementById('canvas');
Module.canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
// A whole number of screen pixels to each of the program's when the window
// has room for one at least, so every line keeps its width.
function kelvoranFit() {
  var room = Math.min((window.innerWidth - 24) / 640, (window.innerHeight - 56) / 480);
  var scale = room >= 1 ? Math.floor(room) : Math.max(room, 0.25);
  Module.canvas.style.width = 640 * scale + 'px';
  Module.canvas.style.height = 480 * scale + 'px';
}
window.addEventListener('resize', kelvoranFit);
kelvoranFit();
Module.arguments = ['--workdir', '/work'];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.KELVORAN_DATA_DIR = '/data';
  // The work directory is loaded from the browser's storage before main runs.
  FS.mkdir('/work');
  FS.mount(IDBFS, {}, '/work');
  addRunDependency('kelvoran-work');
  FS.syncfs(true, function (error) {
    if (error) console.error('kelvoran: cannot load the work directory: ' + error);
    removeRunDependency('kelvoran-work');
  });
  kelvoranPage.texts.clock = kelvoranParams.get('clock') || '';
  var script = kelvoranOwnSite('script');
  if (script) {
    addRunDependency('kelvoran-script');
    fetch(script).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.text();
    }).then(function (text) {
      kelvoranPage.texts.script = text;
    }).catch(function (error) {
      console.error('kelvoran: cannot read script ' + script + ': ' + error);
    }).finally(function () {
      removeRunDependency('kelvoran-script');
    });
  }
});

Module.kelvoranTakeText = function (name) {
  var text = kelvoranPage.texts[name];
  return text === undefined ? null : text;
};

Module.kelvoranShowFrame = function (pointer) {
  if (!kelvoranPage.context) {
    kelvoranPage.context = Module.canvas.getContext('2d');
    kelvoranPage.image = kelvoranPage.context.createImageData(640, 480);
  }
  kelvoranPage.image.data.set(HEAPU8.subarray(pointer, pointer + 640 * 480 * 4));
  kelvoranPage.context.putImageData(kelvoranPage.image, 0, 0);
  kelvoranPage.frameShown = performance.now();
};

Module.kelvoranPointerShown = function (shown) {
  Module.canvas.style.cursor = shown ? 'default' : 'none';
};

function kelvoranPost(path, body) {
  if (!kelvoranPage.report) return Promise.resolve();
  var sent = fetch(kelvoranPage.report + path, { method: 'POST', body: body }).catch(function (error) {
    console.error('kelvoran: cannot report ' + path + ': ' + error);
  });
  kelvoranPage.pending.push(sent);
  return sent;
}

Module.kelvoranSnap = function (name) {
  kelvoranPage.snapTimes[name] = performance.now();
  var context = kelvoranPage.context || Module.canvas.getContext('2d');
  var pixels = context.getImageData(0, 0, 640, 480).data;
  kelvoranPost('/snap/' + encodeURIComponent(name), new Uint8Array(pixels.buffer));
};

// One save at a time; changes during a save bring one more after it.
function kelvoranSave() {
  if (kelvoranPage.saving) {
    kelvoranPage.saveAgain = true;
    return;
  }
  kelvoranPage.saving = true;
  FS.syncfs(false, function (error) {
    if (error) console.error('kelvoran: cannot save the work directory: ' + error);
    kelvoranPage.saving = false;
    if (kelvoranPage.saveAgain) {
      kelvoranPage.saveAgain = false;
      kelvoranSave();
      return;
    }
    var waiting = kelvoranPage.saved;
    kelvoranPage.saved = [];
    waiting.forEach(function (resolve) { resolve(); });
  });
}

function kelvoranStorageSaved() {
  if (!kelvoranPage.saving) return Promise.resolve();
  return new Promise(function (resolve) { kelvoranPage.saved.push(resolve); });
}

// A picture the program writes (G) is offered as a download as well.
function kelvoranOfferDownload(path) {
  var data = FS.readFile(path);
  var link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
  link.download = path.split('/').pop();
  link.click();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
}

// The storage saves a file whose time differs from the one it holds, to
// the millisecond; a file replaced within the millisecond it was made in
// (a bank made empty by its lock, then renamed over) would look unchanged.
// Each change therefore gets a time of its own, later than any before.
Module.kelvoranFileChanged = function (path) {
  if (FS.analyzePath(path).exists) {
    kelvoranPage.lastStamp = Math.max(Date.now(), kelvoranPage.lastStamp) + 1;
    FS.utime(path, kelvoranPage.lastStamp, kelvoranPage.lastStamp);
  }
  kelvoranSave();
  if (/\.(bmp|gif|png)$/i.test(path) && FS.analyzePath(path).exists) kelvoranOfferDownload(path);
};

function kelvoranFinish() {
  if (kelvoranPage.finished) return;
  kelvoranPage.finished = true;
  kelvoranStorageSaved().then(function () {
    return Promise.all(kelvoranPage.pending);
  }).then(function () {
    kelvoranPost('/done', JSON.stringify({ snaps: kelvoranPage.snapTimes }));
  });
}

Module.kelvoranScriptUsedUp = kelvoranFinish;

Module.kelvoranProgramEnded = function () {
  var context = kelvoranPage.context || Module.canvas.getContext('2d');
  context.fillStyle = 'rgba(0, 0, 0, 0.75)';
  context.fillRect(0, 0, 640, 480);
  context.fillStyle = '#aaa';
  context.font = '16px sans-serif';
  context.textAlign = 'center';
  context.fillText('KELVORAN has ended. Reload the page to start it again.', 320, 240);
  kelvoranFinish();
};
