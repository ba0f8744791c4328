// Tribulon: the phone's page. Joins the group game and works as the player's buzzer.
(function () {
  'use strict';

  var CLAVE = 'tribulon';            // localStorage: {codigo, asiento}
  var ESPERA_REINTENTO = 1000;       // ms between reconnections

  var codigo = new URLSearchParams(location.search).get('c') || '';
  var ws = null;
  var noReintentar = false;          // after fin, otro_telefono or a final error
  var ultimoError = '';
  var estado = '';
  var respondida = false;
  var propuesto = '';                // the name proposed from the character
  var elegido = 0;                   // chosen character's id

  function $(id) { return document.getElementById(id); }
  var cuerpo = document.body;
  var texto = $('texto');
  var pulsar = $('pulsar');
  var respuestas = $('respuestas');
  var botonesRespuesta = respuestas.querySelectorAll('.respuesta');
  var campoNombre = $('nombre');
  var unirme = $('unirme');

  function ahora() { return performance.timeOrigin + performance.now(); }
  function horaDe(evento) { return performance.timeOrigin + evento.timeStamp; }

  // "$1,500", "-$200"
  function dinero(n) {
    n = Math.round(Number(n) || 0);
    var cifras = String(Math.abs(n)).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
    return (n < 0 ? '-$' : '$') + cifras;
  }

  function enviar(mensaje) {
    if (ws && ws.readyState === WebSocket.OPEN) {
      ws.send(JSON.stringify(mensaje));
      return true;
    }
    return false;
  }

  // "conectando", "abierta" or "cerrada" (given up): for the tests' phone driver
  function conexion(c) { cuerpo.setAttribute('data-conexion', c); }

  function mostrarTexto(t) {
    if (texto.textContent !== t) texto.textContent = t;
  }

  function vista(nombre) {
    cuerpo.setAttribute('data-vista', nombre);
    $('alta').hidden = nombre !== 'alta';
    var jugando = nombre === 'juego';
    pulsar.hidden = !jugando || estado === 'conteste';
    respuestas.hidden = !jugando || estado !== 'conteste';
  }

  function mostrarError(t) {
    ultimoError = t || '';
    $('error').textContent = ultimoError;
    $('error').hidden = !ultimoError;
  }

  // ---- Seat token, kept per join code ----
  function asientoGuardado() {
    try {
      var d = JSON.parse(localStorage.getItem(CLAVE) || 'null');
      if (d && d.codigo === codigo && /^[0-9a-f]{32}$/i.test(d.asiento)) return d.asiento;
    } catch (e) { /* no storage or bad contents: join as new */ }
    return '';
  }
  function guardarAsiento(asiento) {
    try { localStorage.setItem(CLAVE, JSON.stringify({ codigo: codigo, asiento: asiento })); } catch (e) { }
  }

  // ---- Connection ----
  function conectar() {
    var socket;
    try {
      socket = new WebSocket('ws://' + location.host + '/ws');
    } catch (e) {
      reintentar();
      return;
    }
    ws = socket;
    conexion('conectando');
    socket.onopen = function () {
      conexion('abierta');
      var hola = { t: 'hola', codigo: codigo };
      var asiento = asientoGuardado();
      if (asiento) hola.asiento = asiento;
      socket.send(JSON.stringify(hola));
    };
    socket.onmessage = function (e) {
      if (socket !== ws) return;
      var m;
      try { m = JSON.parse(e.data); } catch (err) { return; }
      if (m && typeof m.t === 'string') recibir(m);
    };
    socket.onclose = function () {
      if (socket !== ws) return;
      ws = null;
      if (noReintentar) return;
      reintentar();
    };
  }

  function reintentar() {
    estado = '';
    cuerpo.setAttribute('data-estado', '');
    vista('mensaje');
    mostrarTexto('Reconectando…');
    setTimeout(conectar, ESPERA_REINTENTO);
  }

  function recibir(m) {
    switch (m.t) {
      case 'ping':
        enviar({ t: 'eco', n: m.n, hora: ahora() });
        break;
      case 'elegir':
        mostrarError('');
        mostrarFormulario(m.libres || [], m.aviso || '');
        break;
      case 'asiento':
        guardarAsiento(String(m.asiento || ''));
        $('jugador').textContent = m.nombre || '';
        mostrarError('');
        break;
      case 'estado':
        mostrarError('');
        mostrarEstado(m);
        break;
      case 'error':
        mostrarError(String(m.texto || ''));
        unirme.disabled = false;
        // The game closes the connection after an error, and trying again would get the
        // same answer (a wrong code, a full or started game, a message it refused).
        terminar(ultimoError);
        break;
      case 'otro_telefono':
      case 'fin':
        mostrarError('');
        terminar(String(m.texto || ''));
        break;
    }
  }

  // Nothing more to do on this page: say why and stay put
  function terminar(t) {
    noReintentar = true;
    conexion('cerrada');
    if (ws) ws.close();
    estado = '';
    cuerpo.setAttribute('data-estado', '');
    vista('mensaje');
    mostrarTexto(t);
    if (ultimoError === t) mostrarError('');
  }

  // ---- Joining form ----
  function mostrarFormulario(libres, aviso) {
    $('aviso').textContent = aviso;
    $('aviso').hidden = !aviso;
    $('falta').hidden = true;
    var lista = $('personajes');
    lista.textContent = '';
    var sigueLibre = false;
    libres.forEach(function (p) {
      var id = Number(p.id);
      if (!(id >= 1 && id <= 24)) return;
      var b = document.createElement('button');
      b.type = 'button';
      b.className = 'personaje';
      b.setAttribute('data-id', id);
      b.setAttribute('aria-pressed', id === elegido ? 'true' : 'false');
      if (id === elegido) sigueLibre = true;
      var cara = document.createElement('span');
      cara.className = 'cara';
      cara.setAttribute('aria-hidden', 'true');
      cara.style.backgroundPosition = (-64 * ((id - 1) % 6)) + 'px ' + (-64 * Math.floor((id - 1) / 6)) + 'px';
      var nombre = document.createElement('span');
      nombre.textContent = p.nombre || ('Personaje ' + id);
      b.appendChild(cara);
      b.appendChild(nombre);
      b.addEventListener('click', function () { elegir(id, nombre.textContent); });
      lista.appendChild(b);
    });
    if (!sigueLibre) {
      if (propuesto && campoNombre.value === propuesto) campoNombre.value = '';
      elegido = 0;
      propuesto = '';
    }
    unirme.disabled = false;
    estado = '';
    cuerpo.setAttribute('data-estado', '');
    vista('alta');
  }

  function elegir(id, nombre) {
    elegido = id;
    var botones = $('personajes').querySelectorAll('.personaje');
    for (var i = 0; i < botones.length; i++) {
      botones[i].setAttribute('aria-pressed', Number(botones[i].getAttribute('data-id')) === id ? 'true' : 'false');
    }
    if (campoNombre.value.trim() === '' || campoNombre.value === propuesto) {
      propuesto = nombre.slice(0, 15);
      campoNombre.value = propuesto;
    }
    $('falta').hidden = true;
  }

  $('alta').addEventListener('submit', function (e) {
    e.preventDefault();
    var nombre = campoNombre.value.trim();
    var falta = !elegido ? 'Elija su personaje.' : (!nombre ? 'Escriba su nombre.' : '');
    $('falta').textContent = falta;
    $('falta').hidden = !falta;
    if (falta) return;
    if (enviar({ t: 'alta', nombre: nombre, personaje: elegido })) unirme.disabled = true;
  });

  // ---- Play view ----
  function mostrarEstado(m) {
    var anterior = estado;
    estado = String(m.estado || '');
    cuerpo.setAttribute('data-estado', estado);
    $('total').textContent = 'Total: ' + dinero(m.total);
    mostrarTexto(String(m.texto || ''));
    if (estado === 'conteste') {
      var r = m.respuestas || [];
      var letras = 'ABCD';
      for (var i = 0; i < 4; i++) {
        var t = String(r[i] == null ? '' : r[i]);
        botonesRespuesta[i].querySelector('span').textContent = t;
        botonesRespuesta[i].setAttribute('aria-label', letras[i] + ': ' + t);
        botonesRespuesta[i].setAttribute('aria-pressed', 'false');
      }
      if (anterior !== 'conteste') {
        respondida = false;
        respuestas.classList.remove('elegida');
        if (navigator.vibrate) { try { navigator.vibrate(200); } catch (e) { } }
      }
    }
    vista('juego');
  }

  // One press per touch: pointerdown does the work; touchstart is cancelled so that
  // neither the delayed click nor the emulated mouse events follow. Click only comes
  // from the keyboard and screen readers, and is taken when no pointer went down before it.
  function alTocar(elemento, accion) {
    var clicPendiente = false;
    elemento.addEventListener('pointerdown', function (e) {
      if (e.button !== 0 && e.pointerType === 'mouse') return;
      clicPendiente = e.pointerType !== 'touch';
      accion(e);
    });
    elemento.addEventListener('touchstart', function (e) { e.preventDefault(); }, { passive: false });
    elemento.addEventListener('click', function (e) {
      if (clicPendiente) { clicPendiente = false; return; }
      accion(e);
    });
    elemento.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  }

  alTocar(pulsar, function (e) {
    enviar({ t: 'pulso', hora: horaDe(e) });
  });

  Array.prototype.forEach.call(botonesRespuesta, function (b) {
    alTocar(b, function () {
      if (respondida || estado !== 'conteste') return;
      var ranura = Number(b.getAttribute('data-ranura'));
      if (enviar({ t: 'respuesta', ranura: ranura })) {
        respondida = true;
        b.setAttribute('aria-pressed', 'true');
        respuestas.classList.add('elegida');
      }
    });
  });

  // ---- Start ----
  if (!/^[0-9A-Za-z]{1,16}$/.test(codigo)) {
    noReintentar = true;
    conexion('cerrada');
    vista('mensaje');
    mostrarTexto('Falta el código del juego en la dirección: vuelva a leer el código de la pantalla.');
  } else {
    vista('mensaje');
    mostrarTexto('Conectando…');
    conectar();
  }
})();
