'''python3-dbusmock template: the desktop fingerprint service, net.reactivated.Fprint

Behaves like fprintd for one device: a claim is needed before verifying,
VerifyStop and Release complain when nothing is running, errors carry
fprintd's names. What the device does is steered by the JSON parameters
(all optional):

  device           false: GetDefaultDevice answers NoSuchDevice (default true)
  fingers          enrolled fingers of the caller (default ["right-index-finger"])
  fingers_error    with no fingers: answer NoEnrolledPrints like fprintd (default
                   true) or an empty list (false)
  claim            "ok" (default) or "busy": Claim answers AlreadyInUse
  claim_delay_ms   the service is stuck this long before answering Claim
  hang_ms          the service is stuck this long before answering GetDefaultDevice
  statuses         list of [result, done] sent as VerifyStatus after VerifyStart,
                   one every status_delay_ms (default [["verify-match", true]]);
                   an empty list means the reader never answers
  status_delay_ms  default 50

Every call lands in the log file given with -l; "ready" is written there
once the objects exist.
'''

import time

import dbus
from dbusmock.mockobject import objects
from gi.repository import GLib

BUS_NAME = 'net.reactivated.Fprint'
MAIN_OBJ = '/net/reactivated/Fprint/Manager'
MAIN_IFACE = 'net.reactivated.Fprint.Manager'
SYSTEM_BUS = True

DEVICE_PATH = '/net/reactivated/Fprint/Device/0'
DEVICE_IFACE = 'net.reactivated.Fprint.Device'
ERROR_PREFIX = 'net.reactivated.Fprint.Error.'


def _error(name, text):
    return dbus.exceptions.DBusException(text, name=ERROR_PREFIX + name)


def load(mock, parameters):
    has_device = parameters.get('device', True)
    fingers = parameters.get('fingers', ['right-index-finger'])
    fingers_error = parameters.get('fingers_error', True)
    claim_mode = parameters.get('claim', 'ok')
    claim_delay = parameters.get('claim_delay_ms', 0) / 1000.0
    hang = parameters.get('hang_ms', 0) / 1000.0
    statuses = parameters.get('statuses', [['verify-match', True]])
    status_delay = parameters.get('status_delay_ms', 50)

    state = {'claimed': False, 'verifying': False, 'timers': []}

    def get_default_device(_self):
        if hang:
            time.sleep(hang)
        if not has_device:
            raise _error('NoSuchDevice', 'No devices available')
        return dbus.ObjectPath(DEVICE_PATH)

    def get_devices(_self):
        return dbus.Array([dbus.ObjectPath(DEVICE_PATH)] if has_device else [], signature='o')

    mock.AddMethods(MAIN_IFACE, [
        ('GetDefaultDevice', '', 'o', get_default_device),
        ('GetDevices', '', 'ao', get_devices),
    ])

    if has_device:
        def list_enrolled_fingers(_self, _username):
            if not fingers and fingers_error:
                raise _error('NoEnrolledPrints', 'Failed to discover prints')
            return dbus.Array(fingers, signature='s')

        def claim(_self, _username):
            if claim_delay:
                time.sleep(claim_delay)
            if claim_mode == 'busy' or state['claimed']:
                raise _error('AlreadyInUse', 'Device was already claimed')
            state['claimed'] = True

        def release(_self):
            if not state['claimed']:
                raise _error('ClaimDevice', 'Device was not claimed before use')
            if state['verifying']:
                raise _error('AlreadyInUse', 'Verification still running')
            state['claimed'] = False

        def stop_timers():
            for source in state['timers']:
                GLib.source_remove(source)
            state['timers'] = []

        def verify_start(self, _finger):
            if not state['claimed']:
                raise _error('ClaimDevice', 'Device was not claimed before use')
            if state['verifying']:
                raise _error('AlreadyInUse', 'Verification already in progress')
            state['verifying'] = True
            device = self

            def send(result, done):
                state['timers'].pop(0)
                device.EmitSignal(DEVICE_IFACE, 'VerifyStatus', 'sb', [result, done])
                return False

            for index, (result, done) in enumerate(statuses):
                state['timers'].append(GLib.timeout_add(status_delay * (index + 1), send,
                                                        result, done))

        def verify_stop(_self):
            if not state['verifying']:
                raise _error('NoActionInProgress', 'No verification in progress')
            stop_timers()
            state['verifying'] = False

        mock.AddObject(DEVICE_PATH, DEVICE_IFACE, {
            'name': dbus.String('Mock fingerprint reader', variant_level=1),
            'scan-type': dbus.String('press', variant_level=1),
            'num-enroll-stages': dbus.Int32(5, variant_level=1),
        }, [])
        objects[DEVICE_PATH].AddMethods(DEVICE_IFACE, [
            ('ListEnrolledFingers', 's', 'as', list_enrolled_fingers),
            ('Claim', 's', '', claim),
            ('Release', '', '', release),
            ('VerifyStart', 's', '', verify_start),
            ('VerifyStop', '', '', verify_stop),
        ])

    mock.log('ready')
