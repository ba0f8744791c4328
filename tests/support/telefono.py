#!/usr/bin/python3
"""One phone for the group game's tests: a headless Chromium seen as a 390 x 844 touch phone.

Reads one JSON object a line on stdin and answers each with one JSON line on stdout,
{"ok": true, ...} or {"ok": false, "error": "..."}. The command goes in "orden":

  {"orden": "abrir", "url": "http://127.0.0.1:47811/?c=4821"}
      -> {"ok", "ms": from navigation start until the big button or the form is usable (null
          when the page gave up first, e.g. a wrong code: see "texto"), "bytes": transferred by
          the page and everything it loaded, "cuerpo": bodies only, "texto": the page's message}
  {"orden": "estado"}
      -> {"ok", "estado": the game's state key ("pulse", "conteste", ...), "elegir" while the
          form is shown, "mensaje" otherwise; "vista", "conexion" ("conectando", "abierta",
          "cerrada" once the page gave up), "texto", "total", "respuestas", "formulario",
          "personajes", "nombre", "aviso", "error"}
  {"orden": "unirse", "nombre": "Ana", "personaje": 5}   (personaje: id or name)
  {"orden": "pulsar"}                  a real touch (CDP touchStart/touchEnd) on the big button
  {"orden": "contestar", "ranura": 2}  the same on answer C
  {"orden": "recargar"}
  {"orden": "captura", "png": "/tmp/pantalla.png"}
  {"orden": "accesible"}   -> {"ok", "sin_nombre": [controls shown with no accessible name]}
  {"orden": "esperar", "estado": "pulse", "ms": 3000}   (or "texto": "Reconectando…")
  {"orden": "salir"}

It only ever talks to the loopback range: addresses outside 127.0.0.0/8 are refused, and the
browser sends whatever else it tries through a proxy that does not exist.
"""

import ipaddress
import json
import shutil
import sys
import tempfile
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

ANCHO, ALTO = 390, 844
ESPERA_LISTO_MS = 15000

# Marks the moment the page first becomes usable: installed before the page's own scripts.
MARCA_LISTO = """
(function () {
  function usable(id) {
    var e = document.getElementById(id);
    if (!e || e.hidden) return false;
    var r = e.getBoundingClientRect();
    return r.width > 0 && r.height > 0;
  }
  function mirar() {
    if (window.__tribulonListo === undefined && (usable('pulsar') || usable('alta')))
      window.__tribulonListo = performance.now();
  }
  new MutationObserver(mirar).observe(document, {subtree: true, childList: true, attributes: true});
})();
"""

LEER_ESTADO = """
function visible(e) { return !!e && !e.hidden && e.getClientRects().length > 0; }
var b = document.body, vista = b.getAttribute('data-vista') || '';
var form = document.getElementById('alta'), err = document.getElementById('error');
var aviso = document.getElementById('aviso');
var formulario = visible(form);
var clave = formulario ? 'elegir' : (vista === 'juego' ? (b.getAttribute('data-estado') || '') : 'mensaje');
var resp = [];
if (visible(document.getElementById('respuestas')))
  document.querySelectorAll('.respuesta').forEach(function (r) { resp.push(r.querySelector('span').textContent); });
var pers = [];
if (formulario) document.querySelectorAll('.personaje').forEach(function (p) {
  pers.push({id: Number(p.getAttribute('data-id')), nombre: p.textContent,
             elegido: p.getAttribute('aria-pressed') === 'true'});
});
var t = document.getElementById('texto');
return {estado: clave, vista: vista, conexion: b.getAttribute('data-conexion') || '', texto: visible(t) ? t.textContent : '',
        total: document.getElementById('total').textContent, respuestas: resp,
        formulario: formulario, personajes: pers,
        nombre: formulario ? document.getElementById('nombre').value : '',
        aviso: visible(aviso) ? aviso.textContent : '',
        error: visible(err) ? err.textContent : ''};
"""

SIN_NOMBRE = """
function visible(e) {
  if (e.hidden || e.getClientRects().length === 0) return false;
  var s = getComputedStyle(e);
  return s.visibility !== 'hidden' && s.display !== 'none';
}
function texto(e) { return (e.innerText || e.textContent || '').trim(); }
function nombre(e) {
  var ref = e.getAttribute('aria-labelledby');
  if (ref) {
    var t = ref.split(/\\s+/).map(function (id) {
      var r = document.getElementById(id); return r ? texto(r) : '';
    }).join(' ').trim();
    if (t) return t;
  }
  var a = (e.getAttribute('aria-label') || '').trim();
  if (a) return a;
  if (e.labels && e.labels.length) {
    var l = Array.prototype.map.call(e.labels, texto).join(' ').trim();
    if (l) return l;
  }
  var tag = e.tagName;
  if (tag === 'BUTTON' || e.getAttribute('role') === 'button') { var t2 = texto(e); if (t2) return t2; }
  if (tag === 'INPUT' && /^(submit|button|reset)$/.test(e.type) && e.value) return e.value;
  return (e.getAttribute('title') || '').trim();
}
var malos = [];
document.querySelectorAll('button, input, select, textarea, [role=button], a[href]').forEach(function (e) {
  if (e.type === 'hidden' || !visible(e) || nombre(e)) return;
  malos.push(e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') +
             (e.className ? '.' + String(e.className).split(' ').join('.') : ''));
});
return malos;
"""

BYTES = """
var n = performance.getEntriesByType('navigation'), r = performance.getEntriesByType('resource');
var todo = n.concat(r), bytes = 0, cuerpo = 0;
todo.forEach(function (e) { bytes += e.transferSize || 0; cuerpo += e.encodedBodySize || 0; });
return {bytes: bytes, cuerpo: cuerpo, recursos: r.length, completo: document.readyState === 'complete'};
"""


class Fallo(Exception):
    pass


def solo_bucle_local(url):
    partes = urllib.parse.urlsplit(url)
    if partes.scheme not in ('http', 'https'):
        raise Fallo('sólo http: ' + url)
    try:
        ip = ipaddress.ip_address(partes.hostname or '')
    except ValueError:
        raise Fallo('la dirección debe ser 127.x.x.x: ' + url)
    if ip.version != 4 or not ip.is_loopback:
        raise Fallo('la dirección debe ser 127.x.x.x: ' + url)


class Telefono:
    def __init__(self):
        self.perfil = tempfile.mkdtemp(prefix='telefono-')
        opciones = webdriver.ChromeOptions()
        opciones.binary_location = '/usr/bin/chromium'
        for a in ('--headless=new', '--no-sandbox', '--disable-gpu',
                  '--user-data-dir=' + self.perfil,
                  '--no-first-run', '--no-default-browser-check',
                  '--disable-background-networking', '--disable-component-update',
                  '--disable-sync', '--disable-extensions', '--disable-default-apps',
                  # anything not on loopback goes to a proxy nobody runs
                  '--proxy-server=http://127.0.0.1:9', '--proxy-bypass-list=127.0.0.1/8',
                  '--window-size=%d,%d' % (ANCHO, ALTO)):
            opciones.add_argument(a)
        opciones.add_experimental_option('mobileEmulation', {
            'deviceMetrics': {'width': ANCHO, 'height': ALTO, 'pixelRatio': 3.0, 'touch': True},
            'userAgent': 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 '
                         '(KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36'})
        self.nav = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=opciones)
        self.nav.set_page_load_timeout(30)
        self.nav.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': MARCA_LISTO})
        self.nav.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def cerrar(self):
        try:
            self.nav.quit()
        finally:
            shutil.rmtree(self.perfil, ignore_errors=True)

    def js(self, codigo, *args):
        return self.nav.execute_script(codigo, *args)

    def esperar_listo(self):
        """ms until usable; None when the page gave up first (wrong code, full game)."""
        limite = time.monotonic() + ESPERA_LISTO_MS / 1000
        while time.monotonic() < limite:
            r = self.js('return [window.__tribulonListo === undefined ? null : window.__tribulonListo,'
                        ' document.body ? document.body.getAttribute("data-conexion") : null];')
            if r[0] is not None:
                return round(r[0], 1)
            if r[1] == 'cerrada':
                return None
            time.sleep(0.02)
        raise Fallo('la página no mostró ni el botón ni el formulario')

    def medir_bytes(self):
        # wait for the network to settle (the characters' picture comes with the form)
        anterior, quietos = None, 0
        for _ in range(100):
            m = self.js(BYTES)
            quietos = quietos + 1 if (m == anterior and m['completo']) else 0
            if quietos >= 5:
                break
            anterior = m
            time.sleep(0.1)
        return m

    def abrir(self, url):
        solo_bucle_local(url)
        self.nav.get(url)
        ms = self.esperar_listo()
        m = self.medir_bytes()
        return {'ms': ms, 'bytes': m['bytes'], 'cuerpo': m['cuerpo'], 'recursos': m['recursos'],
                'texto': self.estado()['texto']}

    def recargar(self):
        solo_bucle_local(self.nav.current_url)
        self.nav.refresh()
        return {'ms': self.esperar_listo()}

    def estado(self):
        return self.js(LEER_ESTADO)

    def tocar(self, selector):
        r = self.js("""
            var e = document.querySelector(arguments[0]);
            if (!e || e.hidden || e.getClientRects().length === 0) return null;
            var r = e.getBoundingClientRect();
            return {x: r.left + r.width / 2, y: r.top + r.height / 2};""", selector)
        if r is None:
            raise Fallo('no se ve ' + selector)
        punto = {'x': r['x'], 'y': r['y'], 'radiusX': 8, 'radiusY': 8, 'force': 1, 'id': 1}
        self.nav.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [punto]})
        self.nav.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
        return {'x': round(r['x'], 1), 'y': round(r['y'], 1)}

    def unirse(self, nombre, personaje):
        if not self.estado()['formulario']:
            raise Fallo('no se ve el formulario')
        botones = self.nav.find_elements(By.CSS_SELECTOR, '#personajes .personaje')
        elegido = None
        for b in botones:
            if str(personaje) in (b.get_attribute('data-id'), b.text.strip()):
                elegido = b
        if elegido is None:
            raise Fallo('ese personaje no está libre: %s' % personaje)
        elegido.click()
        if nombre:
            campo = self.nav.find_element(By.ID, 'nombre')
            campo.clear()
            campo.send_keys(nombre)
        self.nav.find_element(By.ID, 'unirme').click()
        return {}


def atender(tel, orden):
    o = orden.get('orden')
    if o == 'abrir':
        return tel.abrir(str(orden.get('url', '')))
    if o == 'estado':
        return tel.estado()
    if o == 'unirse':
        return tel.unirse(str(orden.get('nombre', '')), orden.get('personaje'))
    if o == 'pulsar':
        return tel.tocar('#pulsar')
    if o == 'contestar':
        ranura = int(orden.get('ranura', -1))
        if not 0 <= ranura <= 3:
            raise Fallo('ranura fuera de 0-3')
        return tel.tocar('.respuesta[data-ranura="%d"]' % ranura)
    if o == 'recargar':
        return tel.recargar()
    if o == 'captura':
        if not tel.nav.save_screenshot(str(orden['png'])):
            raise Fallo('no se pudo guardar la captura')
        return {'png': orden['png']}
    if o == 'accesible':
        return {'sin_nombre': tel.js(SIN_NOMBRE)}
    if o == 'esperar':
        limite = time.monotonic() + float(orden.get('ms', 3000)) / 1000
        while True:
            e = tel.estado()
            if ('estado' in orden and e['estado'] == orden['estado']) or \
               ('texto' in orden and e['texto'] == orden['texto']):
                return e
            if time.monotonic() >= limite:
                raise Fallo('se acabó la espera; estado %r, texto %r' % (e['estado'], e['texto']))
            time.sleep(0.03)
    raise Fallo('orden desconocida: %r' % o)


def responder(d):
    sys.stdout.write(json.dumps(d, ensure_ascii=False) + '\n')
    sys.stdout.flush()


def main():
    try:
        tel = Telefono()
    except Exception as e:  # no browser: say so on the first command
        tel, arranque = None, 'no arrancó Chromium: %s' % e
    try:
        for linea in sys.stdin:
            if not linea.strip():
                continue
            try:
                orden = json.loads(linea)
                if not isinstance(orden, dict):
                    raise Fallo('cada línea debe ser un objeto JSON')
                if orden.get('orden') == 'salir':
                    responder({'ok': True})
                    break
                if tel is None:
                    raise Fallo(arranque)
                r = atender(tel, orden)
                responder(dict({'ok': True}, **r))
            except Exception as e:
                responder({'ok': False, 'error': '%s: %s' % (type(e).__name__, e)})
    finally:
        if tel is not None:
            tel.cerrar()


if __name__ == '__main__':
    main()
